#pragma once
// The progress figures saved for a parent who wants to keep or print them: a
// CSV file and a PNG picture in a folder the grown-up picks (the Downloads
// folder by default). The file names are the program's own, made from the
// child's animal; the folder must be an absolute path to a folder that exists
// (nothing is created, no link at the file's name is followed: each file goes
// through a fresh temporary and a rename).
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/progress_figures.h"

namespace progress {

// The grown-up's Downloads folder: $XDG_DOWNLOAD_DIR when it is absolute,
// else $HOME/Downloads; empty when neither is known.
std::filesystem::path defaultExportFolder(const std::function<const char*(const char*)>& lookup);

// The folders a grown-up may pick on the progress page, the Downloads folder
// first: those of Downloads, Documents, Pictures and Desktop (each its
// $XDG_..._DIR when absolute, else under $HOME) that exist.
std::vector<std::filesystem::path> exportFolders(const std::function<const char*(const char*)>& lookup);

// The figures as CSV: one line per figure, "section,name,value[,of]".
std::string csvOf(const Figures& f, std::string_view animal, std::time_t today);

struct Exported {
  std::filesystem::path csv, png;
  std::string error;  // empty when both files were written
  bool ok() const { return error.empty(); }
};

Exported exportProgress(const std::filesystem::path& folder, std::string_view animal, const Figures& f,
                        std::time_t today);

}  // namespace progress
