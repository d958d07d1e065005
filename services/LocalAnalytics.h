#pragma once
#include "services/IAnalytics.h"

#include <functional>
#include <string>

namespace Nimbrel::Services {

/// Analytics written as JSON lines ("analytics.jsonl" in the data folder) from the worker thread.
class LocalAnalytics : public IAnalytics {
public:
    explicit LocalAnalytics(std::string filePath);
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
    /// Every event line, as written (tests observe through it; main thread).
    std::function<void(const std::string&)> observer;

private:
    void Write(std::string line);
    std::string path_;
    bool initialized_ = false;
};

} // namespace Nimbrel::Services
