// Pieces the application benchmarks share: a program directory of their own
// over the packs the build generated, and the main window opened on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/main_form.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/resource_manager.h"
#include "core/lists/program_directory.h"
#include "core/lists/utf8.h"

namespace bench {

// The packs the build wrote beside the programs: bin/ next to bench/.
inline std::filesystem::path GeneratedProgramDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / "bin";
}

// A temporary program directory whose Base/ and Games/ link the generated
// packs, with a settings file of its own, so that the settings the window
// saves at the end land there and not in the build.
class TProgramTree {
 public:
  explicit TProgramTree(const std::vector<std::string>& settingsLines) {
    char pattern[] = "/tmp/orvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    path_ = pattern;
    const std::filesystem::path generated = GeneratedProgramDirectory();
    std::error_code error;
    for (const char* folder : {"Base", "Games"}) {
      std::filesystem::create_directory(path_ / folder, error);
      for (const auto& entry : std::filesystem::directory_iterator(generated / folder, error)) {
        if (entry.path().extension() != ".ovk") continue;
        std::filesystem::create_symlink(entry.path(), path_ / folder / entry.path().filename(), error);
      }
    }
    std::ofstream settings(path_ / "Base" / "OVConfig.cfg", std::ios::binary);
    for (const std::string& line : settingsLines) settings << line << "\r\n";
  }
  ~TProgramTree() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  TProgramTree(const TProgramTree&) = delete;
  TProgramTree& operator=(const TProgramTree&) = delete;

  bool HasPacks() const {
    std::error_code error;
    return !path_.empty() && std::filesystem::exists(path_ / "Base" / "Base.ovk", error);
  }
  // Opens the packs and makes the main window on platform, as the program
  // body does; the display is entered by the first tick.
  void OpenMainWindow(platform::TPlatform& platform) const {
    InitResourceManager(Utf8ToUtf16((path_ / "orvane").string()));
    MainForm = std::make_unique<TMainForm>(platform);
    MainForm->FormCreate();
  }
  // Frees the window and the packs in the program's order.
  static void CloseMainWindow() {
    DoneResourceManager();
    FreeFontInfo();
    MainForm.reset();
    ClearProgramDirectory();
  }

 private:
  std::filesystem::path path_;
};

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(values.size())));
  return values[i];
}

// The machine's load average over the last minute, for the report.
inline double LoadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

}  // namespace bench
