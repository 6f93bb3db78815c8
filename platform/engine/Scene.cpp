/*
 * Reads scene files, checks names against the build list and swaps one scene's objects for
 * another's. LoadScene and LoadSceneAsync file a request with the current runtime's state;
 * ProcessPending later carries it out, a plain request first, then at most one background load.
 * Both paths, like LoadSceneNow, end in LoadNow, which checks the document before it destroys
 * anything, so an unreadable file leaves the present scene standing. Kept objects belong to a
 * separate scene that Unload does not touch.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Threads.h"
#include "platform/engine/Transform.h"

namespace Engine {

namespace {
SceneManagerState& S() {
    return Runtime::Current().Scenes();
}

Result<Json> ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot open " + path.string()};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into a Failure.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) return Failure{path.string() + " is not valid JSON"};
    return j;
}
}  // namespace

// ---- Scene ----

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return roots_;
}

void Scene::AddRoot(GameObject* go, int index) {
    // A root already listed keeps its place, even when another index is asked for.
    if (std::find(roots_.begin(), roots_.end(), go) != roots_.end()) return;
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(go);
    else
        roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    std::erase(roots_, go);
}

Result<Json> ReadSceneFile(const std::string& name) {
    // The name becomes part of a path, so "a/b" and ".hidden" are refused before any file is
    // opened.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return Failure{"bad scene name '" + name + "'"};
    return ReadJsonFile(Paths::Assets() / "scenes" / (name + ".json"));
}

// ---- state ----

SceneManagerState::SceneManagerState()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // An empty scene stands in until the first load, so Active() is not null at start-up.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    active_ = scenes_.back().get();
}

SceneManagerState::~SceneManagerState() = default;

Scene* SceneManagerState::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return scenes_.back().get();
}

Result<std::vector<std::string>> SceneManagerState::BuildList() const {
    // Only a non-empty list is cached; after a failure or an empty list the file is read again on
    // the next call.
    if (!buildList_.empty()) return buildList_;
    auto j = ReadJsonFile(Paths::Assets() / "scenes" / "build.json");
    if (!j) return Failure{j.Error()};
    const Json& doc = j.Value();
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        return Failure{"assets/scenes/build.json has no \"scenes\" list"};
    // Entries that aren't strings are skipped and take no index: ["A", 5, "B"] gives B index 1.
    for (const Json& s : doc["scenes"])
        if (s.is_string()) buildList_.push_back(s.get<std::string>());
    return buildList_;
}

// An unreadable build list and an unlisted name both give -1.
int SceneManagerState::IndexOf(std::string_view name) const {
    auto list = BuildList();
    if (!list) return -1;
    auto& v = list.Value();
    auto it = std::find(v.begin(), v.end(), name);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

std::string SceneManagerState::NameOf(int index) const {
    auto list = BuildList();
    if (!list || index < 0 || index >= static_cast<int>(list.Value().size())) return {};
    return list.Value()[index];
}

// There is one pending place, so a second request before the next ProcessPending replaces the
// first.
void SceneManagerState::Request(std::string name, int index) {
    pendingName_ = std::move(name);
    pendingIndex_ = index;
    pending_ = true;
}

std::shared_ptr<AsyncOperation> SceneManagerState::RequestAsync(std::string name, int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->buildIndex = index;
    // The lambda holds its own copy of the name, since the parse may run after this call has
    // returned.
    op->parsing = std::async(BackgroundLaunch(), [name] { return ReadSceneFile(name); });
    async_.push_back(op);
    return op;
}

void SceneManagerState::ProcessPending() {
    if (pending_) {
        // Cleared before the load, so that a request made while it runs stays pending for the next
        // call.
        pending_ = false;
        auto doc = ReadSceneFile(pendingName_);
        (void)LoadNow(pendingName_, pendingIndex_, doc);
    }
    for (auto& op : async_) {
        if (op->parsed) continue;
        if (loadsOnFrames_) {
            // The first look only counts; the second goes on to get(), which waits if the worker
            // is still parsing.
            if (op->framesSeen++ == 0) continue;
        } else if (!CanTakeResult(op->parsing)) {
            continue;
        }
        // A future gives its result only once; the parsed flag keeps later frames from asking
        // again.
        op->document = op->parsing.get();
        op->parsed = true;
        op->progress_ = 0.9f;
    }
    // Background loads activate one at a time, in the order they were asked for.
    if (!async_.empty() && async_.front()->parsed && async_.front()->allowSceneActivation) {
        // Held by its own pointer and taken off the queue before loading, as the load may run code
        // that queues another. While the front one disallows activation, those behind it wait too.
        auto op = async_.front();
        async_.erase(async_.begin());
        (void)LoadNow(op->sceneName, op->buildIndex, op->document);
        // Set whether or not LoadNow succeeded, so isDone() means finished, not loaded.
        op->progress_ = 1;
        op->done_ = true;
    }
}

Result<void> SceneManagerState::LoadNow(const std::string& name, int index,
                                        const Result<Json>& document) {
    if (!document) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + document.Error());
        return Failure{document.Error()};
    }
    const Json& doc = document.Value();
    if (!doc.is_object()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: its file is not a JSON object.");
        return Failure{"the file of scene '" + name + "' is not a JSON object"};
    }
    Unload();
    Scene* scene = CreateScene(name, index);
    // Made active before its objects are built, so code run during their creation already sees the
    // new scene.
    active_ = scene;
    if (doc.contains("objects")) BuildObjects(doc["objects"], scene, nullptr, "scene " + name);
    loaded.Invoke(scene, LoadSceneMode::Single);
    return {};
}

void SceneManagerState::Unload() {
    auto& rt = Runtime::Current();
    for (auto& scene : scenes_) {
        // Iterates over a copy, so that changes to the scene's roots during destruction cannot
        // upset the loop.
        auto roots = scene->roots_;
        for (GameObject* go : roots)
            rt.DestroyObjectNow(go);
        scene->loaded_ = false;
    }
    // Frees the scenes themselves; Scene pointers taken earlier dangle from here on, and Active()
    // is null until LoadNow sets it.
    scenes_.clear();
    active_ = nullptr;
}

// Empties the kept scene as well, but leaves the scene itself in place. The objects go through the
// current runtime, so one must still be current.
void SceneManagerState::DestroyAll() {
    Unload();
    auto& rt = Runtime::Current();
    auto roots = persistent_->roots_;
    for (GameObject* go : roots)
        rt.DestroyObjectNow(go);
}

// ---- facade ----

namespace {
bool CheckBuildIndex(const std::string& name, int index) {
    if (index >= 0) return true;
    Debug::LogError("Scene '" + name +
                    "' couldn't be loaded because it has not been added to the build settings.");
    return false;
}
std::string IndexLabel(int index);
}  // namespace

void SceneManager::LoadScene(std::string_view name) {
    std::string n(name);
    int index = S().IndexOf(n);
    if (CheckBuildIndex(n, index)) S().Request(n, index);
}

namespace {
std::string IndexLabel(int index) {
    return "number " + std::to_string(index);
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) {
    std::string n = S().NameOf(buildIndex);
    // An index outside the list has no name, so -1 is passed to force the check to fail: 7 in a
    // list of three is logged as "number 7".
    if (CheckBuildIndex(n.empty() ? IndexLabel(buildIndex) : n, n.empty() ? -1 : buildIndex))
        S().Request(n, buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    std::string n(name);
    int index = S().IndexOf(n);
    // Callers get null, not a failed operation, for a scene outside the build list.
    if (!CheckBuildIndex(n, index)) return nullptr;
    return S().RequestAsync(n, index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string n = S().NameOf(buildIndex);
    if (!CheckBuildIndex(n.empty() ? IndexLabel(buildIndex) : n, n.empty() ? -1 : buildIndex))
        return nullptr;
    return S().RequestAsync(n, buildIndex);
}

Scene* SceneManager::GetActiveScene() {
    return S().Active();
}

int SceneManager::sceneCountInBuildSettings() {
    auto list = S().BuildList();
    return list ? static_cast<int>(list.Value().size()) : 0;
}

std::string SceneManager::SceneNameByBuildIndex(int index) {
    return S().NameOf(index);
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return S().loaded;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform()->root()->gameObject();
    Scene* persistent = S().Persistent();
    if (root->GetScene() == persistent) return;
    // Leaving the old scene's roots is what spares the object, and all beneath it, from the next
    // Unload.
    if (Scene* s = root->GetScene()) s->RemoveRoot(root);
    persistent->AddRoot(root);
    root->SetScene(persistent);
}

// Skips the build list check: an unlisted scene still loads, with build index -1. The present
// objects are destroyed before this returns.
Result<void> SceneManager::LoadSceneNow(std::string_view name) {
    std::string n(name);
    return S().LoadNow(n, S().IndexOf(n), ReadSceneFile(n));
}

}  // namespace Engine
