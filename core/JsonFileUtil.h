#pragma once
// Saves a record as a JSON text file and loads it back, optionally enciphered with the text
// cipher, blocking or on a worker thread. Failures come back as failed Results, never thrown.
#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "core/Encryption.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Result.h"
#include "platform/engine/Threads.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo {

template <class T>
struct LoadingTaskResult {
    bool Succeeded = false;
    T Result{};  // the loaded record, or the default when not succeeded
};

namespace JsonFileDetail {

// The file's text with a leading UTF-8 byte-order mark dropped; none when no file exists there.
Engine::Result<std::optional<std::string>> ReadTextFile(const std::filesystem::path& path);
// Creates missing directories, then replaces the file whole: the text goes to a temporary file
// beside it that is renamed over the old one, so a failed write never leaves half a file.
Engine::Result<void> WriteTextFile(const std::filesystem::path& path, const std::string& text);

template <class T, class Work>
std::future<Engine::Result<T>> RunAsync(Work work) {
    auto guarded = [work = std::move(work)]() mutable -> Engine::Result<T> {
        try {
            return work();
        } catch (const std::exception& e) {
            return Engine::Failure{std::string("JsonFileUtil: task failed: ") + e.what()};
        }
    };
    try {
        return std::async(Engine::BackgroundLaunch(), std::move(guarded));
    } catch (const std::system_error& e) {
        std::promise<Engine::Result<T>> failed;
        failed.set_value(
            Engine::Failure{std::string("JsonFileUtil: task could not start: ") + e.what()});
        return failed.get_future();
    }
}

}  // namespace JsonFileDetail

class JsonFileUtil {
  public:
    template <class T>
    static Engine::Result<void> WriteJsonFile(const T& obj, const std::filesystem::path& path,
                                              bool encrypt) {
        std::string text = Engine::JsonUtility::ToJson(obj);
        if (encrypt) {
            auto cipher = Encryption::Encrypt(text);
            if (!cipher) return Engine::Failure{cipher.Error()};
            text = std::move(cipher).Value();
        }
        return JsonFileDetail::WriteTextFile(path, text);
    }

    // The record is serialised before this returns, so the caller may change it at once.
    template <class T>
    static std::future<Engine::Result<void>> WriteJsonFileAsync(const T& obj,
                                                                std::filesystem::path path,
                                                                bool encrypt) {
        return JsonFileDetail::RunAsync<void>([text = Engine::JsonUtility::ToJson(obj),
                                               path = std::move(path),
                                               encrypt]() mutable -> Engine::Result<void> {
            if (encrypt) {
                auto cipher = Encryption::EncryptAsync(std::move(text)).get();
                if (!cipher) return Engine::Failure{cipher.Error()};
                text = std::move(cipher).Value();
            }
            return JsonFileDetail::WriteTextFile(path, text);
        });
    }

    // true: loaded into `loadedObject`; false: no file at `path` (`loadedObject` reset to the
    // default). Any other failure leaves `loadedObject` as it was.
    template <class T>
    static Engine::Result<bool> LoadJsonFile(const std::filesystem::path& path, bool encrypted,
                                             T& loadedObject) {
        auto read = JsonFileDetail::ReadTextFile(path);
        if (!read) return Engine::Failure{read.Error()};
        if (!read.Value()) {
            loadedObject = T{};
            return false;
        }
        std::string text = std::move(*read.Value());
        if (encrypted) {
            auto plain = Encryption::Decrypt(text);
            if (!plain) return Engine::Failure{plain.Error()};
            text = std::move(plain).Value();
        }
        auto parsed = Engine::JsonUtility::FromJson<T>(text);
        if (!parsed)
            return Engine::Failure{"JsonFileUtil: " + path.string() + ": " + parsed.Error()};
        loadedObject = std::move(parsed).Value();
        return true;
    }

    // A missing file, or text that does not parse (logged), answers Succeeded false; read and
    // cipher failures fail the Result.
    template <class T>
    static std::future<Engine::Result<LoadingTaskResult<T>>> LoadJsonFileAsync(
        std::filesystem::path path, bool encrypted) {
        return JsonFileDetail::RunAsync<LoadingTaskResult<T>>(
            [path = std::move(path), encrypted]() -> Engine::Result<LoadingTaskResult<T>> {
                auto read = JsonFileDetail::ReadTextFile(path);
                if (!read) return Engine::Failure{read.Error()};
                if (!read.Value()) return LoadingTaskResult<T>{};
                std::string text = std::move(*read.Value());
                if (encrypted) {
                    auto plain = Encryption::DecryptAsync(std::move(text)).get();
                    if (!plain) return Engine::Failure{plain.Error()};
                    text = std::move(plain).Value();
                }
                auto parsed = Engine::JsonUtility::FromJson<T>(text);
                if (!parsed) {
                    Engine::Debug::LogError("[Kelvo] Failed to read json file, Exception: " +
                                            parsed.Error());
                    return LoadingTaskResult<T>{};
                }
                return LoadingTaskResult<T>{true, std::move(parsed).Value()};
            });
    }
};

}  // namespace Kelvo
