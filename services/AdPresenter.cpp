#include "services/AdPresenter.h"

#include "services/ServiceClock.h"

#include "engine/core/Random.h"

namespace Nimbrel::Services {

namespace {
AutoAdPresenter g_auto;
AdPresenter* g_current = nullptr;
} // namespace

AdPresenter& AdPresenter::Current() { return g_current ? *g_current : g_auto; }
void AdPresenter::Set(AdPresenter* presenter) { g_current = presenter; }

void AutoAdPresenter::Present(AdFormat, const std::string&, float, std::function<void(bool)> onClosed) {
    bool watched = engine::Random::value() >= closeEarlyRate;
    ++presenting_;
    ServiceClock::Get().Submit(nullptr, [this, watched, cb = std::move(onClosed)] {
        --presenting_;
        if (cb) cb(watched);
    });
}

} // namespace Nimbrel::Services
