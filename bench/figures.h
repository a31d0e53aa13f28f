// The figures one measuring program hands to the report: a small text file, one fact a
// line, so that programs of either lane width, natively or under Wine, can be compared.
#pragma once

#include <string>
#include <vector>

struct Figure {
    std::string key;    // "fill." for the floor candidates, else the workload's key
    double seconds;     // per call, the fastest repetition
    std::string label;  // what the report shows
};

struct FigureSet {
    int lanes = 0;
    bool skipped = false;  // this processor cannot run the evaluator
    std::string skipReason;
    bool bitsIdentical = false;
    std::vector<Figure> figures;

    const Figure* Find(const std::string& key) const;
};

bool WriteFigures(const std::string& path, const FigureSet& set);
bool ReadFigures(const std::string& path, FigureSet& set);
