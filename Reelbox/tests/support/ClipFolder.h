#pragma once

#include "TestClips.h"

#include <QString>

// Clips made once per test run and shared by the tests, in a temporary folder
// removed at exit.
class CClipFolder {
public:
    // The 250-frame numbered clip of a format: MPEG-4 ones have a key frame
    // every 10 frames, those with B-frames two between reference frames.
    static QString numbered(TestClips::Format format = TestClips::Format::MjpegAvi);
    // Made on first use under `name`; the same options must come with the same name.
    static QString made(const QString& name, const TestClips::Options& options);
    // A path in the folder, for files a test writes itself.
    static QString path(const QString& name);
};
