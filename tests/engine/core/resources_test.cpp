// Data assets by resource path: typed loads, missing and malformed files.
#include "tests/testkit/TestApp.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
struct Row {
    std::string name;
    int enemies = 0;
    float reward = 0;
};
// `at` throws when "enemies" is absent, so that field is required, while a missing "reward" falls
// back to 0. The name is not taken from the JSON; the test below expects the last part of the path
// in it.
void from_json(const nlohmann::json& j, Row& r) {
    r.enemies = j.at("enemies").get<int>();
    r.reward = j.value("reward", 0.0f);
}

class ResourcesTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        root_ = tempDir() + "/assets";
        std::filesystem::create_directories(root_ + "/Levels");
        Write("Levels/One", R"({"enemies": 3, "reward": 1.5})");
        Write("Levels/Two", R"({"enemies": 5})");
        Write("Broken", "{\"enemies\": 3,, }");
        // Valid JSON with a string where Row wants an int, so it passes the parser and fails in
        // from_json, unlike Broken, which fails while parsing.
        Write("WrongType", R"({"enemies": "many"})");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is static state that outlives the fixture, so it is replaced here.
        Resources::SetRoot("");
        TestApp::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it.
        std::ofstream(root_ + "/" + path + ".json") << text;
    }
    std::string root_;
};
} // namespace

TEST_F(ResourcesTest, LoadsTypedRecordsOnceAndListsFolders) {
    Row* one = Resources::Load<Row>("Levels/One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->enemies, 3);
    EXPECT_EQ(one->reward, 1.5f);
    EXPECT_EQ(one->name, "One");
    EXPECT_EQ(Resources::Load<Row>("Levels/One"), one) << "the same path gives the same object";
    auto all = Resources::LoadAll<Row>("Levels");
    ASSERT_EQ(all.size(), 2u);
    // Index 1 being Levels/Two means the folder is listed with One first.
    EXPECT_EQ(all[1]->enemies, 5);
}

TEST_F(ResourcesTest, BadAssetsLogAndReturnNone) {
    EXPECT_EQ(Resources::Load<Row>("Missing"), nullptr);
    EXPECT_TRUE(Logged("not found"));
    EXPECT_EQ(Resources::Load<Row>("Broken"), nullptr);
    EXPECT_TRUE(Logged("malformed at byte"));
    EXPECT_EQ(Resources::Load<Row>("WrongType"), nullptr);
    EXPECT_TRUE(Logged("does not fit"));
    EXPECT_EQ(Resources::LoadJson("../outside"), nullptr);
    EXPECT_TRUE(Logged("not a resource path"));
}

TEST_F(ResourcesTest, ANumberBeyondADoubleIsABadAssetNotACrash) {
    // Found by the asset fuzz harness: the parser throws out_of_range, not parse_error, for these.
    for (const char* text : {R"({"enemies": 2e5798121})", R"({"enemies": -1e400})", R"([1e309])"}) {
        SCOPED_TRACE(text);
        Write("Huge", text);
        // Every pass rewrites the same path, so the cache is emptied to keep an earlier result
        // from standing in for the new text.
        Resources::ClearCache();
        EXPECT_EQ(Resources::LoadJson("Huge"), nullptr);
        EXPECT_EQ(Resources::Load<Row>("Huge"), nullptr);
        EXPECT_TRUE(Logged("asset \"Huge\" cannot be read"));
    }
}
