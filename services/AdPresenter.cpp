/*
 * Chooses the presenter in use, the one given to Set or else an automatic one that answers each
 * advertisement through the service clock.
 */
#include "services/AdPresenter.h"

#include "services/ServiceClock.h"
#include "services/ServiceSettings.h"

#include "engine/core/Random.h"

namespace Nimbrel::Services {

namespace {
AutoAdPresenter g_auto;
AdPresenter* g_current = nullptr;
} // namespace

AdPresenter& AdPresenter::Current() {
    if (g_current) return *g_current;
    static const bool configured = [] {
        g_auto.closeEarlyRate = ServiceSettings::Get().closeEarlyRate;
        return true;
    }();
    (void)configured;
    return g_auto;
}
void AdPresenter::Set(AdPresenter* presenter) { g_current = presenter; }

void AutoAdPresenter::Present(AdFormat, const std::string&, float, std::function<void(bool)> onClosed) {
    bool watched = engine::Random::value() >= closeEarlyRate;
    ++presenting_;
    ServiceClock::Get().Submit(nullptr, [this, watched, cb = std::move(onClosed)] {
        // Lowered before the callback, so code that runs there no longer counts this advertisement
        // as presenting and may start the next.
        --presenting_;
        if (cb) cb(watched);
    });
}

} // namespace Nimbrel::Services
