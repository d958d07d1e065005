// The services' settings file: good values are taken, and a malformed file, a wrong type or an
// out-of-range value is logged with the file and key while the default stays in force.
#include "services/ServiceSettings.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace engine;
using namespace Nimbrel::Services;

namespace {

// Writes a settings file of the test's choosing into the temporary folder and has the services
// load it in place of their own.
class ServiceSettingsTest : public testkit::TestApp {
protected:
    void TearDown() override {
        // The root must be set back before Reload, or the test's file would be read again. Both
        // come before the base TearDown, which deletes the folder.
        Resources::SetRoot("");
        ServiceSettings::Reload(); // the shipped file again for the tests after this one
        TestApp::TearDown();
    }
    // The result refers to the shared settings, not to a copy for this call, so check it before
    // the next Read reloads them.
    const ServiceSettings& Read(const std::string& text) {
        const std::string dir = tempDir() + "/assets/Settings";
        std::filesystem::create_directories(dir);
        // Opening the stream truncates the file, so nothing of the previous case remains, and the
        // unnamed stream closes it before Reload.
        std::ofstream(dir + "/Services.json") << text;
        Resources::SetRoot(tempDir() + "/assets");
        ServiceSettings::Reload();
        return ServiceSettings::Get();
    }
};

TEST_F(ServiceSettingsTest, BadValuesAreLoggedWithFileAndKeyAndTheDefaultsStay) {
    // A default-constructed object supplies the expected values, so the cases need no edit when a
    // default changes. The lambdas refer to it and it must outlive them.
    const ServiceSettings defaults;
    struct Case {
        const char* name;
        const char* json;
        const char* logged; // fragment naming the key, empty when the value is taken
        std::function<bool(const ServiceSettings&)> holds;
    } cases[] = {
        {"good values", R"({"fillRate": 0.25, "headlessDelayFrames": 5, "attributionToken": "abcdef123456"})", "",
         [](const ServiceSettings& s) {
             // 0.25 is exact in binary, so comparing floats with == is sound here.
             return s.fillRate == 0.25f && s.headlessDelayFrames == 5 && s.attributionToken == "abcdef123456";
         }},
        {"fill rate above 1", R"({"fillRate": 1.5})", "\"fillRate\" must be a number from 0 to 1",
         [&](const ServiceSettings& s) { return s.fillRate == defaults.fillRate; }},
        {"negative load time", R"({"loadSeconds": -1})", "\"loadSeconds\" must be a number",
         [&](const ServiceSettings& s) { return s.loadSeconds == defaults.loadSeconds; }},
        {"string for a number", R"({"videoSeconds": "5"})", "\"videoSeconds\" must be a number",
         [&](const ServiceSettings& s) { return s.videoSeconds == defaults.videoSeconds; }},
        {"fraction for frames", R"({"headlessDelayFrames": 2.5})", "\"headlessDelayFrames\" must be a whole number",
         [&](const ServiceSettings& s) { return s.headlessDelayFrames == defaults.headlessDelayFrames; }},
        {"token of the wrong form", R"({"attributionToken": "ABC"})", "\"attributionToken\" is not of the expected form",
         [](const ServiceSettings& s) { return s.attributionToken.empty(); }},
        {"asset outside the settings", R"({"remoteSettingsAsset": "Settings/../../etc/passwd"})",
         "\"remoteSettingsAsset\" is not of the expected form",
         [&](const ServiceSettings& s) { return s.remoteSettingsAsset == defaults.remoteSettingsAsset; }},
        {"not an object", "[1, 2]", "Settings/Services: the settings must be a JSON object",
         [&](const ServiceSettings& s) { return s.fillRate == defaults.fillRate; }},
        {"malformed", "{\"fillRate\": ", "asset \"Settings/Services\" is malformed at byte",
         [&](const ServiceSettings& s) { return s.fillRate == defaults.fillRate; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines pile up over the cases. If three were there before, this case's lines start at
        // index 3.
        const size_t before = logLines().size();
        const ServiceSettings& s = Read(c.json);
        EXPECT_TRUE(c.holds(s));
        std::string logged;
        // The lines are joined because the key and the file name are looked for separately and
        // need not share a line.
        for (size_t i = before; i < logLines().size(); ++i) logged += logLines()[i] + "\n";
        // An empty fragment marks a case whose values are taken; then the load must not log a
        // single line.
        if (*c.logged) {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
            EXPECT_NE(logged.find("Settings/Services"), std::string::npos) << "the file is named";
        } else {
            EXPECT_EQ(logged, "") << "good values log nothing";
        }
    }
}

} // namespace
