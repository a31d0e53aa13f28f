#include "bench/figures.h"

#include <fstream>
#include <iomanip>
#include <sstream>

// One fact a line: "lanes 8", "bits_identical 1", "skipped <reason>", or
// "time <key> <seconds> <label>", the label running to the end of the line.

const Figure* FigureSet::Find(const std::string& key) const {
    for (const Figure& figure : figures) {
        if (figure.key == key) return &figure;
    }
    return nullptr;
}

bool WriteFigures(const std::string& path, const FigureSet& set) {
    std::ofstream out(path);
    out << "lanes " << set.lanes << '\n';
    if (set.skipped) out << "skipped " << set.skipReason << '\n';
    out << "bits_identical " << (set.bitsIdentical ? 1 : 0) << '\n';
    for (const Figure& figure : set.figures) {
        out << "time " << figure.key << ' ' << std::setprecision(9) << figure.seconds << ' '
            << figure.label << '\n';
    }
    return static_cast<bool>(out);
}

namespace {

std::string RestOfLine(std::istringstream& fields) {
    std::string rest;
    std::getline(fields >> std::ws, rest);
    return rest;
}

}  // namespace

bool ReadFigures(const std::string& path, FigureSet& set) {
    std::ifstream in(path);
    if (!in) return false;
    set = FigureSet{};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "lanes") {
            fields >> set.lanes;
        } else if (kind == "skipped") {
            set.skipped = true;
            set.skipReason = RestOfLine(fields);
        } else if (kind == "bits_identical") {
            int identical = 0;
            fields >> identical;
            set.bitsIdentical = identical == 1;
        } else if (kind == "time") {
            Figure figure;
            fields >> figure.key >> figure.seconds;
            figure.label = RestOfLine(fields);
            set.figures.push_back(figure);
        }
        if (fields.fail()) return false;
    }
    return set.lanes != 0;
}
