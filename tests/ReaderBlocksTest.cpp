// The reader over files longer than the blocks it reads them in: whatever
// straddles the end of a block reads as it does anywhere else.
#include "model/XMLInput.h"
#include "tests/support/ReaderTrace.h"

#include <gtest/gtest.h>

namespace {

// A text element as the program writes it, with CR LF line ends, a CR before
// each <BR/>, and the constructs that end the reading last.
const std::string kTail = "<TEXT  NAME = \"  heading\" X=\"1\" X=\"2\" ><P>\r\n"
                          "Our shop\r<BR/>since\r\r\n1990</P>\r\n"
                          "</TEXT B=\"1\">\r\n<A X=\"line\r\nbreak\"><B/>";

TEST(ReaderBlocks, ConstructAcrossBlockEndReadsAsAnywhere) {
    const std::string tail = Trace(kTail);
    ASSERT_EQ(tail, "<TEXT NAME=heading X=2> \"\" <P> \"\nOur shop\r\" <BR> </BR> "
                    "\"since\r\n1990\" </P> \"\n\" </TEXT> \"\n\"");
    // Every byte of the tail in turn is the last of a block.
    const std::size_t padding = std::string("<PAD>").size();
    for (std::size_t shift = 0; shift <= kTail.size(); ++shift) {
        const std::string run(CXMLInput::kBlockSize - padding - kTail.size() + shift, 'x');
        EXPECT_EQ(Trace("<PAD>" + run + kTail), "<PAD> \"" + run + "\" " + tail)
            << "block ends " << shift << " bytes into the tail";
    }
}

TEST(ReaderBlocks, RunLongerThanBlocksReportedWhole) {
    const std::string run(3 * CXMLInput::kBlockSize + 7, 'y');
    EXPECT_EQ(Trace("<A>" + run + "</A>"), "<A> \"" + run + "\" </A>");
}

TEST(ReaderBlocks, CrLfFoldedWhereverBlocksEnd) {
    std::string lines;
    while (lines.size() < 2 * CXMLInput::kBlockSize)
        lines += "ab\r\n";
    std::string folded;
    while (folded.size() < lines.size() / 4 * 3)
        folded += "ab\n";
    // After "<ABC>", the first block ends between a CR and its LF.
    EXPECT_EQ(Trace("<ABC>" + lines + "</ABC>"), "<ABC> \"" + folded + "\" </ABC>");
}

} // namespace
