#pragma once
// `playnest progress [--data-dir DIR] [--child N] [--to FOLDER]`: saves one
// child's progress figures as a CSV file and a PNG picture, as the grown-ups'
// progress page does, into FOLDER (the Downloads folder by default). In the
// data folder it only opens the children, as the program would on its next
// start (moving a single child's files into child 1).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int runProgress(int argc, char** argv);
// The same with the arguments, the environment and the output given.
int runProgress(const std::vector<std::string>& args, const std::function<const char*(const char*)>& lookup,
                std::ostream& out, std::ostream& err);

}  // namespace cli
