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

// One CSV field: quoted (its quotes doubled) when it holds a comma, a quote,
// a line break or a space at either end; as it is otherwise.
std::string csvField(std::string_view text);

// The figures as CSV: one line per figure, "section,name,value[,of]"; the
// child's name, when a grown-up gave one, on a line of its own after the animal.
std::string csvOf(const Figures& f, std::string_view animal, std::time_t today, std::string_view name = {});

struct Exported {
  std::filesystem::path csv, png;
  std::string error;  // empty when both files were written
  bool ok() const { return error.empty(); }
};

// The files are named after the animal, never the name; the picture's
// heading and the table hold the name too.
Exported exportProgress(const std::filesystem::path& folder, std::string_view animal, const Figures& f,
                        std::time_t today, std::string_view name = {});

}  // namespace progress
