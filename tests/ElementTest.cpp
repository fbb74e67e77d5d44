// What every element and every container does: attributes, geometry,
// stacking, hit-testing, finding, deleting and passing notifications up.
#include "model/ContainerScreen.h"
#include "model/PageScreen.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestLeaf.h"
#include "tests/support/TreeText.h"

namespace {

// A container that keeps what reaches it instead of passing it on.
class RecordingContainer : public CContainerScreen {
public:
    // Stores a copy, and the notification itself is freed on return. Nothing travels further up,
    // so a test sees exactly what the child sent.
    void Notify(std::unique_ptr<CNotification> notification) override {
        received.push_back(*notification);
    }
    std::vector<CNotification> received;
};

class Elements : public ModelFixture {};

TEST_F(Elements, FindObjectMatchesNameExactly) {
    TestLeaf unnamed;
    // An element without a NAME counts as having an empty one, so a search for "" finds it.
    EXPECT_EQ(unnamed.FindObject(""), &unnamed);
    TestLeaf named;
    named.SetAttribute("NAME", "About");
    EXPECT_EQ(named.FindObject("About"), &named);
    EXPECT_EQ(named.FindObject("about"), nullptr);
}

TEST_F(Elements, MergeKeepsOwnValues) {
    TestLeaf leaf;
    leaf.SetAttribute("NAME", "b");
    // NAME is already "b" and stays so; VALUE was missing and is added.
    leaf.MergeAttributes({{"NAME", "a"}, {"VALUE", "v"}});
    EXPECT_EQ(leaf.GetAttribute("NAME"), "b");
    EXPECT_EQ(leaf.GetAttribute("VALUE"), "v");
}

TEST_F(Elements, ReadingMissingAttributeAddsItEmpty) {
    TestLeaf leaf;
    EXPECT_EQ(leaf.GetAttribute("VALUE"), "");
    // The read on the line before has a side effect: it put the empty entry into the map that is
    // counted here.
    EXPECT_EQ(leaf.GetAttributes().count("VALUE"), 1u);
}

TEST_F(Elements, ResizeByStopsAtMinimumAndReportsOldArea) {
    RecordingContainer parent;
    // Made with new because the container takes ownership and deletes its children when it is
    // destroyed.
    auto* leaf = new TestLeaf(40, 30);
    parent.AddChild(leaf, false);
    leaf->SetOffset(3, 4);
    // 40 - 1000 and 30 - 1000 are both far below the minimum, so each side stops at 10.
    leaf->ResizeBy(-1000, -1000);
    EXPECT_EQ(leaf->GetSize(), QSize(10, 10));
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_TRUE(parent.received[0].sizeChanged);
    // The area before the change: from 3, 4 to 3 + 40 = 43 and 4 + 30 = 34. The new size alone
    // would not tell the parent what the leaf used to cover.
    EXPECT_EQ(parent.received[0].rect, (platform::Rect{3, 4, 43, 34}));
}

TEST_F(Elements, TwoClicksDeselectWithTwoRepaints) {
    RecordingContainer parent;
    auto* leaf = new TestLeaf(20, 20);
    parent.AddChild(leaf, false);
    leaf->OnClick();
    EXPECT_TRUE(leaf->IsSelected());
    leaf->OnClick();
    EXPECT_FALSE(leaf->IsSelected());
    // One notification for each click, with sizeChanged false, since selecting changes the look
    // and not the size.
    ASSERT_EQ(parent.received.size(), 2u);
    EXPECT_FALSE(parent.received[1].sizeChanged);
}

TEST_F(Elements, DeleteWithoutParentRefuses) {
    TestLeaf leaf;
    // The leaf has no parent to be removed from and lives on the stack, so Delete must show the
    // message and leave it in place.
    leaf.Delete(nullptr);
    EXPECT_EQ(modal.MessageTexts(), QStringList{"Can't delete this!"});
}

TEST_F(Elements, AbsoluteOffsetAddsParents) {
    CContainerScreen outer;
    outer.SetOffset(5, 5);
    auto* inner = new CContainerScreen;
    outer.AddChild(inner, false);
    inner->SetOffset(10, 20);
    auto* leaf = new TestLeaf;
    inner->AddChild(leaf, false);
    leaf->SetOffset(1, 2);
    // The offsets add up along the chain of parents: 5 + 10 + 1 = 16 and 5 + 20 + 2 = 27.
    EXPECT_EQ(leaf->GetAbsoluteOffset(), QPoint(16, 27));
}

TEST_F(Elements, ContainerStacksChildrenInDocumentOrder) {
    CContainerScreen container;
    // Wider than the children, which are 50 each, so the width of 100 below comes from this
    // minimum.
    container.SetMinimumSize(100, 10);
    auto* a = new TestLeaf(50, 20);
    auto* b = new TestLeaf(50, 30);
    auto* c = new TestLeaf(50, 40);
    for (CScreen* child :
         {static_cast<CScreen*>(a), static_cast<CScreen*>(b), static_cast<CScreen*>(c)})
        container.AddChild(child, false);
    // Resize sets the y offsets itself but keeps an x offset given from outside.
    c->SetOffset(200, 0);
    const platform::Rect rect = container.Resize();
    // Each child starts where the one before ends: 0, then 20, then 20 + 30 = 50. The last adds
    // 40, which makes the height 90.
    EXPECT_EQ(a->GetOffset().y(), 0);
    EXPECT_EQ(b->GetOffset().y(), 20);
    EXPECT_EQ(c->GetOffset(), QPoint(200, 50));
    EXPECT_EQ(container.GetSize(), QSize(100, 90)); // x offsets do not widen it
    EXPECT_EQ(rect, (platform::Rect{0, 0, 100, 90}));
}

TEST_F(Elements, EmptyContainerTakesMinimumSize) {
    CContainerScreen container;
    container.SetSize(300, 300);
    container.SetMinimumSize(60, 70);
    container.Resize();
    // With no children to measure, the old 300 by 300 is not kept.
    EXPECT_EQ(container.GetSize(), QSize(60, 70));
}

TEST_F(Elements, ContainerResizeByRecomputesFromChildren) {
    RecordingContainer parent;
    auto* container = new CContainerScreen;
    parent.AddChild(container, false);
    container->AddChild(new TestLeaf(30, 40), false);
    container->Resize();
    // A container's size follows from its children, so the extra 5 by 5 is lost when it is worked
    // out again from the 30 by 40 leaf.
    container->ResizeBy(5, 5);
    EXPECT_EQ(container->GetSize(), QSize(30, 40));
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_FALSE(parent.received[0].sizeChanged); // absorbed: nothing moved
}

TEST_F(Elements, HitTestFindsNewestChildUnderPoint) {
    CContainerScreen container;
    container.SetOffset(10, 10);
    auto* below = new TestLeaf(50, 50);
    auto* above = new TestLeaf(50, 50);
    container.AddChild(below, false);
    container.AddChild(above, false);
    // Offsets are relative to the container at 10, 10, so this leaf covers 30 to 80 both ways, and
    // the other 10 to 60.
    above->SetOffset(20, 20);
    EXPECT_EQ(container.HitTest(35, 35), above); // both overlap here
    EXPECT_EQ(container.HitTest(15, 15), below);
    // A point outside everything still gives the container and not null.
    EXPECT_EQ(container.HitTest(200, 200), &container);
    // At x = 60 the point is one past the last column of the older leaf, whose range is 10 up to
    // but not including 60.
    EXPECT_EQ(container.HitTest(10 + 50, 10 + 5), &container); // right edge is outside
}

TEST_F(Elements, FindObjectPrefersContainerThenNewestChild) {
    CContainerScreen container;
    container.SetAttribute("NAME", "x");
    auto* older = new TestLeaf;
    older->SetAttribute("NAME", "x");
    container.AddChild(older, false);
    // Both carry the name "x"; the container checks itself before its children.
    EXPECT_EQ(container.FindObject("x"), &container);

    container.SetAttribute("NAME", "");
    auto* newer = new TestLeaf;
    newer->SetAttribute("NAME", "x");
    container.AddChild(newer, false);
    // With the container out of the way two children match, and the one added later wins.
    EXPECT_EQ(container.FindObject("x"), newer);
    EXPECT_EQ(container.FindObject("nothing"), nullptr);
}

TEST_F(Elements, DestroyingContainerSparesStaticObjectUntilTheSiteCloses) {
    auto* shared = new TestLeaf;
    shared->SetAttribute("NAME", "stdmain1_nav");
    // Registering the leaf takes it out of the containers' ownership, so neither destructor below
    // may delete it.
    App().SetStaticObject("stdmain1_nav", shared);
    {
        CContainerScreen first;
        CContainerScreen second;
        first.AddChild(shared, false);
        second.AddChild(shared, false); // shared by two pages
        first.AddChild(new TestLeaf, false);
    }
    EXPECT_EQ(shared->GetAttribute("NAME"), "stdmain1_nav"); // still alive
    EXPECT_EQ(shared->GetParent(), nullptr); // pointing at no container that is gone
    // Counted from the log: the ordinary leaf went with its container, and just the shared one is
    // left.
    EXPECT_EQ(LiveElements(ReadLog()), 1);
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(Elements, DeletingContentFreesIt) {
    {
        CPageScreen page;
        auto* layout = new CContainerScreen;
        page.AddChild(layout, false);
        layout->AddChild(new TestLeaf, false);
        layout->AddChild(new TestLeaf, false);
        // The first call on a page with content deletes the content, here the layout and its two
        // leaves, without a message. The second finds the page empty and refuses.
        page.Delete(nullptr);
        EXPECT_EQ(page.GetChildren().GetCount(), 0);
        EXPECT_TRUE(modal.MessageTexts().isEmpty());
        page.Delete(nullptr);
        EXPECT_EQ(modal.MessageTexts(), QStringList{"You can't delete the page - fool"});
    }
    // Checked after the block, so that the page itself is gone as well and any element still alive
    // is a leak.
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(Elements, InitialiseSkipsChildrenRemovedMeanwhile) {
    // The first child consumes the second, as a placeholder consumes its data.
    class Consumer : public TestLeaf {
    public:
        // Deletes its sibling while the container is still walking its children, which is the
        // situation under test.
        void Initialise(IPageDocument* document) override {
            TestLeaf::Initialise(document);
            if (victim)
                victim->Delete(nullptr);
        }
        CScreen* victim = nullptr;
    };
    CContainerScreen container;
    auto* consumer = new Consumer;
    auto* victim = new TestLeaf;
    container.AddChild(consumer, false);
    container.AddChild(victim, false);
    // Has to be set before Initialise, because a consumer without a victim deletes nothing.
    consumer->victim = victim;
    // The walk must notice that the second child is gone; following a pointer to it would read
    // freed memory.
    container.Initialise(nullptr);
    EXPECT_EQ(consumer->initialised, 1);
    EXPECT_EQ(container.GetChildren().GetCount(), 1);
}

TEST_F(Elements, NotificationTravelsUpToDocument) {
    FakeDocument document;
    CPageScreen page;
    document.page = &page;
    auto* layout = new CContainerScreen;
    page.AddChild(layout, false);
    auto* leaf = new TestLeaf(100, 20);
    layout->AddChild(leaf, false);
    // The rectangle puts the page at 5, 5 with a size of 640 by 480.
    page.Init(&document, {5, 5, 645, 485});
    page.SetAttribute("NAME", "home");
    // Drops whatever was sent while the page was set up, so that the counts below start from
    // nothing.
    document.notifications.clear();

    leaf->OnClick();
    ASSERT_EQ(document.notifications.size(), 1u);
    // The leaf sits at the page's corner, so its area runs from 5, 5 to 5 + 100 and 5 + 20.
    EXPECT_EQ(document.notifications[0].rect, (platform::Rect{5, 5, 105, 25}));

    leaf->ResizeBy(0, 30); // 50 high now: the page stays 480 high
    ASSERT_EQ(document.notifications.size(), 2u);
    // The layout grows with the leaf to 50, but that fits within the page's 480, so the document
    // is told of no change in size.
    EXPECT_EQ(layout->GetSize(), QSize(100, 50));
    EXPECT_FALSE(document.notifications[1].sizeChanged);
}

TEST_F(Elements, NotificationStopsAtPageWithoutDocument) {
    CPageScreen page;
    auto* leaf = new TestLeaf;
    page.AddChild(leaf, false);
    // The page is the top of the tree here, so the notification ends with it, while the click
    // itself still takes effect.
    leaf->OnClick(); // nothing to receive it, and nothing leaks
    EXPECT_TRUE(leaf->IsSelected());
}

} // namespace
