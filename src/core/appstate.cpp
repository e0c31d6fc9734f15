/*
 * Keeps the single AppState on the heap; a reset replaces it, so references from App() end there.
 */
#include "appstate.h"

#include <memory>

namespace korvana {


namespace {
std::unique_ptr<AppState>& holder()
{
    static std::unique_ptr<AppState> s = std::make_unique<AppState>();
    return s;
}
} // namespace

AppState& App() { return *holder(); }
void ResetAppState() { holder() = std::make_unique<AppState>(); }

} // namespace korvana
