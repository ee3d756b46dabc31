/*
 * Finds the scene's host anew on each call and runs the hook chosen by pointer to member.
 */
#include "ui/GuiHost.h"

namespace game {

void GuiHost::Do(std::function<void()> GuiHost::*operation) {
    const GuiHost* host = Find();
    if (host && host->*operation) (host->*operation)();
}

bool GuiHost::Ask(std::function<bool()> GuiHost::*question) {
    const GuiHost* host = Find();
    return host && host->*question && (host->*question)();
}

}  // namespace game
