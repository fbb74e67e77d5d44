// The XML reader: what each construct of the dialect reports, and where
// reading stops on anything outside it.
#include "tests/support/ReaderTrace.h"

#include <gtest/gtest.h>

namespace {

// One input and the events expected from it, written as one line: a start tag with its attributes
// unquoted, text in quotes, an end tag. An empty element gives both tags, so <A X="1"/> becomes <A
// X=1> </A>.
struct ReaderCase {
    const char* name;
    std::string input;
    std::string trace;
};

// gtest finds this by argument lookup when it prints a parameter; without it a failure would show
// the struct's raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, ReportsInDocumentOrder) {
    EXPECT_EQ(Trace(GetParam().input), GetParam().trace);
}

// A stop shows only as a trace that ends early. A tag is reported once it is complete, so <A X="1"
// cut off before its ">" gives nothing, and text only once a tag follows, so "tail" after <A/> is
// lost. An underscore ends a tag name and starts an attribute: NAV_X="1" reads as NAV with _X=1,
// while NAV_BAR stops for want of a value.
const ReaderCase kCases[] = {
    {"EmptyElementStartsAndEnds", R"(<A X="1"/>)", "<A X=1> </A>"},
    {"EmptyRunBetweenTags", "<A></A>", "<A> \"\" </A>"},
    {"UnclosedElementNeverEnds", "<A>\n  hello <B/>", "<A> \"\n  hello \" <B> </B>"},
    {"BlanksAroundNameAndEquals", R"(< A X = "v" >)", "<A X=v>"},
    {"LeadingBlanksOfValueDropped", R"(<A X="  v  ">)", "<A X=v  >"},
    {"RepeatedKeyTakesLastValue", R"(<A X="1" X="2">)", "<A X=2>"},
    {"EntitiesStayEncoded", R"(<A X="a&lt;b">&lt;</A>)", "<A X=a&lt;b> \"&lt;\" </A>"},
    {"RawGreaterThanInTextStops", "<A>1 > 0</A>", "<A>"},
    {"SingleQuotesStop", "<A X='1'>", ""},
    {"DeclarationStopsAtOnce", "<?xml version=\"1.0\"?>\n<A></A>", ""},
    {"CommentStops", "<!-- note --><A/>", ""},
    {"EndTagAttributesIgnored", R"(</A B="1">)", "</A>"},
    {"UnderscoreCutsName", R"(<NAV_BAR>)", ""},
    {"UnderscoreThatFormsAttribute", R"(<NAV_X="1">)", "<NAV _X=1>"},
    {"TextAfterLastTagNotReported", "<A/>tail", "<A> </A>"},
    {"TextBeforeFirstTagSkipped", "junk<A/>", "<A> </A>"},
    {"CaseIsKept", "<text></TEXT>", "<text> \"\" </TEXT>"},
    {"LineBreakInValueStops", "<A X=\"1\n2\"><B/>", ""},
    {"ValueWithoutQuotesStops", "<A X=1><B/>", ""},
    {"AttributeWithoutValueStops", "<A X><B/>", ""},
    {"CrLfFoldedToLf", "<A>one\r\ntwo</A>", "<A> \"one\ntwo\" </A>"},
    {"LoneCrKept", "<A>one\rtwo</A>", "<A> \"one\rtwo\" </A>"},
    {"EmptyInput", "", ""},
    {"NoTagAtAll", "just words", ""},
    {"StreamEndsInsideTag", "<A X=\"1\"", ""},
    {"StreamEndsInsideName", "<ABC", ""},
    {"HighBytesEndName", "<A\xc2\xa3=\"x\">", "<A \xc2\xa3=x>"},
};

// The case name becomes the end of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Dialect, ReaderCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both uses of CR meet here: CR LF becomes LF, but the lone CR before <BR/> stays. The line end
// after </PAGE> is not reported, as no tag follows it.
TEST(Reader, PageFileAsWrittenOnWindows) {
    const std::string file = "<PAGE NAME=\"home\" TITLE=\"home\" >\r\n"
                             "<TEXT NAME=\"heading\"><P>\r\n"
                             "Our shop\r<BR/>since 1990</P>\r\n"
                             "</TEXT>\r\n"
                             "</PAGE>\r\n";
    EXPECT_EQ(Trace(file), "<PAGE NAME=home TITLE=home> \"\n\" <TEXT NAME=heading> \"\" <P> "
                           "\"\nOur shop\r\" <BR> </BR> \"since 1990\" </P> \"\n\" </TEXT> "
                           "\"\n\" </PAGE>");
}

} // namespace
