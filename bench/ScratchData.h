#pragma once
// A data folder of its own for a benchmark's run, with the preferences store open in it, so a run
// never touches a player's data; removed with all in it when it goes.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

namespace BenchScratch {

class ScratchData {
  public:
    ScratchData() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnfell-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Engine::Paths::SetDataDir(dir_);
        ok_ = !dir_.empty() && Engine::PlayerPrefs::Open(dir_ / "prefs.sqlite").Ok();
    }
    ~ScratchData() {
        Engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    // False when the folder or the store could not be made.
    bool Ok() const { return ok_; }

  private:
    std::filesystem::path dir_;
    bool ok_ = false;
};

}  // namespace BenchScratch
