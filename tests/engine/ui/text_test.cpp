/*
 * Checks text from markup to quads: parsing tags into items, breaking and aligning lines, fitting
 * the size, and drawing. The tests change the text or settings of one label and read its layout
 * back directly, so the layout has to be brought up to date on access, without a Step. Pen
 * positions start at the box's bottom-left with y upwards, so a lower line has a smaller y. The
 * last test works on the font library itself, whose state is shared by the whole process, and puts
 * it back in order at its end.
 */
#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using uitest::UiTest;

namespace {

class TextTest : public UiTest {
protected:
    Text* text = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // Size 40 in an 800 x 400 box, aligned to the upper left; the numbers in the tests build
        // on these values.
        text = UiBuilder::AddLabel(MakeCanvas()->rectTransform(), "Label", "", 40, {1, 1, 1, 1},
                                   TextAnchor::UpperLeft, 0, {800, 400});
    }
    // The reference leads into the label's own layout, so take out what you need before changing
    // the text again.
    const std::vector<TextItem>& Items(const char* s) {
        text->SetText(s);
        return text->layout().items();
    }
    // Returns the first glyph with this code point, or null if there is none. Sprite items are
    // passed over; a negative sprite index marks a glyph.
    static const TextItem* Find(const std::vector<TextItem>& items, uint32_t cp) {
        for (const auto& it : items)
            if (it.sprite < 0 && it.codepoint == cp) return &it;
        return nullptr;
    }
};

TEST_F(TextTest, ASpriteTagSitsInlineBetweenGlyphs) {
    const auto& items = Items("A<sprite=0>B");
    // The tag itself becomes one item, between the two letters.
    ASSERT_EQ(items.size(), 3u);
    const TextItem &a = items[0], &coin = items[1], &b = items[2];
    EXPECT_EQ(coin.sprite, 0);
    // Each pen starts where the item before it ends, so the sprite takes up room like a glyph.
    EXPECT_NEAR(coin.pen.x, a.pen.x + a.advance, 1e-3f);
    EXPECT_NEAR(b.pen.x, coin.pen.x + coin.advance, 1e-3f);
    EXPECT_EQ(coin.pen.y, a.pen.y); // same baseline
    EXPECT_GT(coin.spriteHeight, 30.0f);
    EXPECT_NEAR(coin.spriteWidth, coin.spriteHeight, 1e-3f); // the coin is round
    // It draws from the coin sprite's texture region, uncoloured by the text.
    std::vector<UiQuad> quads;
    text->SetColor({0, 0, 1, 1});
    text->Populate(quads);
    // One quad per item, in the same order, so index 1 is the coin.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FALSE(quads[1].fontTexture);
    EXPECT_EQ(quads[1].uv[0], Vec2(UiSprites::Get("coin")->uv.x, UiSprites::Get("coin")->uv.y));
    EXPECT_EQ(quads[1].color, Color(1, 1, 1, 1));
    EXPECT_EQ(quads[0].color, Color(0, 0, 1, 1));
}

TEST_F(TextTest, SizeColorAndBoldTagsStyleTheirSpans) {
    const auto& items = Items("a<size=80>b<color=#FF000080>c</color></size>d<b>e</b><color=red>f</color>");
    // Tags that are understood leave no items behind, so indices 0 to 5 are the letters a to f.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].size, 40);
    EXPECT_EQ(items[1].size, 80);
    EXPECT_EQ(items[2].size, 80);
    EXPECT_EQ(items[3].size, 40);
    // Twice the size should give twice the advance; the tolerance allows for rounding of glyph
    // metrics.
    EXPECT_NEAR(items[1].advance, 2 * FontLibrary::Get(FontStyle::Bold)->Advance('b', 40), 1.0f);
    EXPECT_TRUE(items[2].tagged);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(items[2].color.a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(items[5].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(items[3].tagged);
    // The big span makes its line taller: its baseline sits further down than a plain line's.
    text->SetText("plain");
    // Copied as a number because the next Items call replaces the layout.
    float plainBaseline = text->layout().items()[0].pen.y;
    EXPECT_LT(Items("a<size=80>b</size>")[0].pen.y, plainBaseline - 20);
    // Percent sizes, unknown tags shown as written, a newline starts a line.
    EXPECT_EQ(Items("<size=50%>x")[0].size, 20);
    // Eight characters of the unknown tag plus the x.
    EXPECT_EQ(Items("<wiggle>x").size(), 9u);
    const auto& lines = Items("one\ntwo");
    EXPECT_EQ(text->layout().lineCount(), 2);
    // Find returns the first match, so the o is the one in "one" and the t starts the second line.
    EXPECT_LT(Find(lines, 't')->pen.y, Find(lines, 'o')->pen.y);
    EXPECT_EQ(Find(lines, 't')->pen.x, 0);
}

TEST_F(TextTest, WrapsAtSpacesAlignsAndTruncates) {
    text->rectTransform()->SetSizeDelta({300, 400});
    const auto& items = Items("alpha beta gamma delta");
    int lines = text->layout().lineCount();
    EXPECT_GE(lines, 2);
    for (const auto& it : items) EXPECT_LE(it.pen.x + it.advance, 300.5f) << static_cast<char>(it.codepoint);
    const TextItem* b = Find(items, 'b');
    EXPECT_EQ(b->line, 0); // "alpha beta" fits on the first line
    // The first g begins "gamma"; x = 0 shows that the space at the break does not indent the new
    // line.
    EXPECT_EQ(Find(items, 'g')->pen.x, 0);

    text->SetAlignment(TextAnchor::UpperRight);
    const auto& right = Items("hi");
    EXPECT_NEAR(right.back().pen.x + right.back().advance, 300, 0.5f);
    text->SetAlignment(TextAnchor::MiddleCenter);
    const auto& mid = Items("hi");
    // The line's middle is taken between ascent and descent, and should fall at half the 400
    // height.
    float top = mid[0].pen.y + FontLibrary::Get(FontStyle::Bold)->Ascent(40);
    float bottom = mid[0].pen.y - FontLibrary::Get(FontStyle::Bold)->Descent(40);
    EXPECT_NEAR((top + bottom) * 0.5f, 200, 1.0f);

    text->rectTransform()->SetSizeDelta({300, 60}); // room for one line only
    text->SetText("alpha beta gamma delta");
    // The label comes with best fit switched on, so it goes below 40, though not under half of
    // that, before text is cut.
    EXPECT_TRUE(text->layout().fits()) << "a builder's label shrinks to fit";
    EXPECT_LT(text->appliedFontSize(), 40.0f);
    EXPECT_GE(text->appliedFontSize(), 20.0f);
    // At the full size of 40 only one line has room. The rest is dropped and fits() turns false,
    // until overflow lets the lines run past the box.
    text->SetResizeTextForBestFit(false);
    EXPECT_EQ(text->layout().lineCount(), 1);
    EXPECT_FALSE(text->layout().fits());
    text->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
    EXPECT_GE(text->layout().lineCount(), 2);
}

TEST_F(TextTest, BestFitShrinksUntilItFits) {
    text->rectTransform()->SetSizeDelta({300, 60});
    text->SetText("a rather long label");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(80);
    // The limits are 10 and 80, so the fitted size may also rise above the label's own 40 when the
    // text is short.
    float size = text->appliedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 10);
    EXPECT_TRUE(text->layout().fits());
    text->SetText("ok"); // short, but 80 is taller than the box
    float shortSize = text->appliedFontSize();
    EXPECT_GT(shortSize, size);
    // Here the height of 60 is what limits the size, not the width.
    EXPECT_LT(shortSize, 60);
    EXPECT_TRUE(text->layout().fits());
}

TEST_F(TextTest, OutlineDrawsThickerGlyphsUnderTheFill) {
    text->SetText("O");
    auto* o = text->gameObject()->AddComponent<Outline>();
    o->SetEffectDistance({5, -5});
    Step();
    UiDrawList list;
    UiSystem::BuildDrawList(list, 1080, 1920);
    // One letter gives two quads, the outline first so that the fill covers it.
    ASSERT_EQ(list.quadCount(), 2u);
    const auto& v = list.vertices();
    // Each quad has four vertices, with opposite corners two apart: 0 and 2 belong to the outline,
    // 4 and 6 to the fill.
    float outlineW = v[2].x - v[0].x, fillW = v[6].x - v[4].x;
    EXPECT_NEAR(outlineW - fillW, 10, 3); // five pixels each side
    EXPECT_EQ(v[0].color, UiDrawList::PackColor(o->effectColor()));
}

TEST_F(TextTest, PreferredSizeFollowsTheText) {
    text->SetText("abc");
    float w3 = text->preferredWidth();
    text->SetText("abcabc");
    EXPECT_NEAR(text->preferredWidth(), 2 * w3, 2.0f);
    text->rectTransform()->SetSizeDelta({1, 400});
    // The text has no spaces, so reaching two lines at a width of 1 means that a word too wide for
    // the box is broken inside.
    EXPECT_GT(text->preferredHeight(), 2 * FontLibrary::Get(FontStyle::Bold)->LineHeight(40) - 1);
}

TEST(FontSearch, NoFontIsAnErrorThatNamesEveryPathTried) {
    std::vector<std::string> lines;
    // The observer holds a reference to the local list, so it has to be removed before the test
    // returns.
    Log::SetObserver([&](LogLevel, const std::string& l) { lines.push_back(l); });
    FontLibrary::Shutdown();
    FontLibrary::SetOverride("/nonexistent/Custom.ttf");
    FontLibrary::SetSearchDirectories({"/nonexistent/fonts"});
    EXPECT_FALSE(FontLibrary::Init());
    const auto& tried = FontLibrary::triedPaths();
    ASSERT_FALSE(tried.empty());
    // The override is tried ahead of the search directories.
    EXPECT_EQ(tried.front(), "/nonexistent/Custom.ttf");
    bool listed = false;
    // Both parts must appear in the same message, not spread over several.
    for (const auto& l : lines) listed |= l.find("no font found") != std::string::npos &&
                                          l.find("/nonexistent/fonts/DejaVuSans-Bold.ttf") != std::string::npos;
    EXPECT_TRUE(listed);
    // Restores the settings and loads a font again, because later tests in the same process need
    // one.
    FontLibrary::SetOverride("");
    FontLibrary::SetSearchDirectories({});
    EXPECT_TRUE(FontLibrary::Init());
    Log::SetObserver(nullptr);
}

} // namespace
