#pragma once
#include "services/IRemoteSettings.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

/// Start-up of the outside services, in a fixed order, then the "Gameplay" scene.
class Init : public engine::Behaviour {
public:
    Nimbrel::Services::DependencyStatus dependencyStatus = Nimbrel::Services::DependencyStatus::UnavailableOther;
    bool isRemoteSettingsReady = false;
    engine::Event<> onFetchCompleted;
    /// Scene loaded once Init starts.
    std::string nextScene = "Gameplay";

protected:
    void Awake() override;
    void Start() override;

private:
    void InitializeRemoteSettings();
    void FetchData();
    void OnFetched(const Nimbrel::Services::FetchTask& task);
    void OnActivated();
};
