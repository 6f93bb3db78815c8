/*
 * The overridden callbacks each hand a fixed word to Note, which appends "label:word" to the
 * vector that Journal returns, so a test can read the order of calls as a list of strings.
 */
#pragma once
// A small component for engine tests: records its lifecycle moments in one shared journal.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace EngineTest {

inline std::vector<std::string>& Journal() {
    // One vector for the whole program, since the function is inline; nothing here empties it, so
    // tests clear it themselves.
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Engine::Behaviour {
public:
    std::string label = "probe";
    float speed = 1;
    Engine::Ref<Engine::GameObject> target;
    int pings = 0;

    static void Reflect(Engine::TypeBuilder& t) {
        t.Field("label", &Probe::label);
        t.Field("speed", &Probe::speed);
        t.Field("target", &Probe::target);
        // Makes Ping callable by name, as Invoke does.
        t.Method("Ping", &Probe::Ping);
    }
    static void Register() { Engine::TypeRegistry::Register<Probe>("Probe"); }

    void Ping() {
        ++pings;
        Note("ping");
    }
    void Awake() override { Note("created"); }
    void OnEnable() override { Note("enabled"); }
    void Start() override { Note("first"); }
    void Update() override { Note("frame"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disabled"); }
    void OnDestroy() override { Note("destroyed"); }

    void Note(const std::string& what) {
        // The label is read at the moment of the call, so renaming affects later entries only.
        if (!quiet) Journal().push_back(label + ":" + what);
    }
    // Silences the journal; pings is still counted.
    bool quiet = false;
};

}  // namespace EngineTest
