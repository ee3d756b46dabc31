#pragma once
// One reason a section file (or the set of them) is not usable, with the file and the line to look at.

#include <string>

namespace game {

struct SectionProblem {
    std::string File;  // the file's name, without its folder
    int Line = 0;      // 0 when the problem has no line of its own
    std::string Reason;

    // "File:Line: Reason", or "File: Reason" without a line.
    std::string ToString() const {
        std::string text = File;
        if (Line > 0) text += ":" + std::to_string(Line);
        text += ": ";
        text += Reason;
        return text;
    }
};

}  // namespace game
