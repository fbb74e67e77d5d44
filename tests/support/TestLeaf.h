/*
 * Stands in for a real element in container tests: it counts its Initialise calls, writes a
 * one-line LEAF tag with its name, and logs construction and destruction so that the two can be
 * matched.
 */
#pragma once

#include "model/LifeLog.h"
#include "model/Screen.h"

// A plain leaf element for exercising containers: a given size, no content.
class TestLeaf : public CScreen {
public:
    explicit TestLeaf(int width = 10, int height = 10) {
        width_ = width;
        height_ = height;
        LogConstructed("TestLeaf", this);
    }
    ~TestLeaf() override { LogDestructed("TestLeaf", this); }

    void Initialise(IPageDocument*) override { ++initialised; }
    void GenerateXML(std::ostream& out) override {
        out << "<LEAF NAME=\"" << GetAttribute("NAME") << "\"/>\n";
    }
    std::string GetClassName() const override { return "TestLeaf"; }

    int initialised = 0;
};
