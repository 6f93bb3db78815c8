#pragma once
// Scenes: JSON files under assets/scenes/, listed in build order by assets/scenes/build.json.
// Loading replaces every scene but the one of kept objects; a background load parses on a
// worker thread (single-threaded: in the frame that first looks for it) and holds at 0.9 until
// activation is allowed. A run on a fixed step sees the
// parse done at a set frame, so that it repeats exactly (see SetLoadsOnFrames).
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Callbacks.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Result.h"

namespace Engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    std::vector<GameObject*>& Roots() { return roots_; }

  private:
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
    friend class SceneManagerState;
};

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    float progress_ = 0;
    bool done_ = false;
    std::string sceneName;
    int buildIndex = -1;
    std::future<Result<Json>> parsing;
    bool parsed = false;
    int framesSeen = 0;
    Result<Json> document = Failure{"not parsed"};
    friend class SceneManagerState;
};

enum class LoadSceneMode { Single };

class SceneManager {
  public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();
    static std::string SceneNameByBuildIndex(int index);
    // Raised after a scene is loaded and its objects have been created.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    // Moves a root object (the root of `go`) into the scene of kept objects.
    static void DontDestroyOnLoad(GameObject* go);
    // Loads the scene at once, now (tests and tools; the game uses LoadScene).
    static Result<void> LoadSceneNow(std::string_view name);
};

class SceneManagerState {
  public:
    SceneManagerState();
    ~SceneManagerState();
    Scene* Active() const { return active_; }
    Scene* Persistent() const { return persistent_.get(); }
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return scenes_; }
    Scene* CreateScene(std::string name, int buildIndex);

    Result<std::vector<std::string>> BuildList() const;
    int IndexOf(std::string_view name) const;
    std::string NameOf(int index) const;

    void Request(std::string name, int index);
    std::shared_ptr<AsyncOperation> RequestAsync(std::string name, int index);
    // Frame end: activate whatever is due.
    void ProcessPending();
    // On: a background load is parsed at the end of the frame after the one that asked for it,
    // the worker waited for when it is slower, so runs on a fixed step repeat however fast their
    // frames go. Off (real time): it is parsed whenever the worker is done; nothing waits.
    void SetLoadsOnFrames(bool onFrames) { loadsOnFrames_ = onFrames; }
    Result<void> LoadNow(const std::string& name, int index, const Result<Json>& document);
    void DestroyAll();

    Event<Scene*, LoadSceneMode> loaded;

  private:
    void Unload();
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::string pendingName_;
    int pendingIndex_ = -1;
    bool pending_ = false;
    bool loadsOnFrames_ = false;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    mutable std::vector<std::string> buildList_;
};

// Reads a scene file (assets/scenes/NAME.json).
Result<Json> ReadSceneFile(const std::string& name);

}  // namespace Engine
