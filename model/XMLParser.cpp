#include "model/XMLParser.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Character classes of the C locale, whatever locale the program runs in.
enum : unsigned char {
    kLetterOrDigit = 1,
    kWhitespace = 2,
    kEndsKey = 4, // '=' or whitespace
};

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            classes[c] |= kLetterOrDigit;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
            classes[c] |= kWhitespace | kEndsKey;
        if (c == '=')
            classes[c] |= kEndsKey;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool Is(char c, unsigned char kind) {
    return (kClasses[static_cast<unsigned char>(c)] & kind) != 0;
}

// The first byte from p on that is of kind, or end.
const char* FindKind(const char* p, const char* end, unsigned char kind) {
    while (p != end && !Is(*p, kind))
        ++p;
    return p;
}

// The first byte from p on that is not of kind, or end.
const char* SkipKind(const char* p, const char* end, unsigned char kind) {
    while (p != end && Is(*p, kind))
        ++p;
    return p;
}

// The first of three bytes from p on, or end. Sixteen bytes at a time where
// the processor can: texts and values are most of a file.
const char* FindFirstOf(const char* p, const char* end, char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    const __m128i wantC = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)),
                         _mm_cmpeq_epi8(bytes, wantC));
        if (const int mask = _mm_movemask_epi8(found))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p != end && *p != a && *p != b && *p != c)
        ++p;
    return p;
}

const char* FindRunEnd(const char* p, const char* end) {
    return FindFirstOf(p, end, '<', '>', '\r');
}

// Where the reading is. Each step below starts at next and leaves it after
// what it read, answering false when the reading ends there. They live here
// rather than in the class so that the compiler may inline them.
struct Cursor {
    const char* next;
    const char* end;

    bool SkipWhitespace() {
        next = SkipKind(next, end, kWhitespace);
        return next != end;
    }
};

struct Tag {
    enum class Kind { Start, End, Empty } kind = Kind::Start;
    std::string_view name;
};

bool ReadAttributes(Cursor& at, CXMLAttributes& attributes) {
    for (;;) {
        if (!at.SkipWhitespace())
            return false;
        if (*at.next == '>' || *at.next == '/')
            return true;

        const char* key = at.next;
        at.next = FindKind(at.next, at.end, kEndsKey);
        if (at.next == at.end)
            return false;
        const std::string_view name(key, static_cast<std::size_t>(at.next - key));
        if (!at.SkipWhitespace() || *at.next++ != '=')
            return false;
        if (!at.SkipWhitespace() || *at.next++ != '"')
            return false;
        if (!at.SkipWhitespace())
            return false;

        const char* value = at.next;
        at.next = FindFirstOf(at.next, at.end, '"', '\n', '\r');
        if (at.next == at.end || *at.next != '"')
            return false;
        attributes.Set(name, std::string_view(value, static_cast<std::size_t>(at.next - value)));
        ++at.next;
    }
}

// From the '<' that ended the last run.
bool ReadTag(Cursor& at, CXMLAttributes& attributes, Tag& tag) {
    ++at.next;
    if (!at.SkipWhitespace())
        return false;

    // Any first character but a letter, a digit or '/' is dropped.
    const char* name = at.next;
    const char first = *at.next++;
    if (!Is(first, kLetterOrDigit) && first != '/')
        name = at.next;
    at.next = SkipKind(at.next, at.end, kLetterOrDigit);
    if (at.next == at.end)
        return false;
    tag.name = std::string_view(name, static_cast<std::size_t>(at.next - name));

    attributes.Clear();
    if (!ReadAttributes(at, attributes))
        return false;

    // ReadAttributes stopped at '>' or '/'.
    if (*at.next == '/') {
        ++at.next;
        tag.kind = Tag::Kind::Empty;
    } else if (!tag.name.empty() && tag.name[0] == '/') {
        tag.name.remove_prefix(1);
        tag.kind = Tag::Kind::End;
    } else {
        tag.kind = Tag::Kind::Start;
    }
    return true;
}

// A run ends at the next tag; a raw '>' or the end of the input ends the
// reading, and the run is dropped. folded holds the run when it needs a copy.
bool ReadRun(Cursor& at, std::string& folded, std::string_view& run) {
    const char* start = at.next;
    const char* stop = FindRunEnd(start, at.end);
    // A CR on its own stays where it is, and a CR LF that opens the run (as
    // after every tag the program writes) is left out by starting at its LF:
    // only a CR LF further in needs a folded copy.
    while (stop != at.end && *stop == '\r') {
        const bool lineEnd = stop + 1 != at.end && stop[1] == '\n';
        if (lineEnd && stop != start)
            break;
        if (lineEnd)
            start = stop + 1;
        stop = FindRunEnd(stop + 1, at.end);
    }
    if (stop == at.end || *stop != '\r') {
        run = std::string_view(start, static_cast<std::size_t>(stop - start));
    } else {
        folded.assign(start, stop);
        while (stop != at.end && *stop == '\r') {
            if (stop + 1 == at.end || stop[1] != '\n')
                folded += '\r';
            const char* from = stop + 1;
            stop = FindRunEnd(from, at.end);
            folded.append(from, stop);
        }
        run = folded;
    }
    at.next = stop;
    return stop != at.end && *stop == '<';
}

} // namespace

void CXMLParser::Parse(std::istream& in) {
    Parse(input_.Read(in));
}

void CXMLParser::Parse(std::string_view bytes) {
    const auto* first = static_cast<const char*>(std::memchr(bytes.data(), '<', bytes.size()));
    if (!first)
        return;
    Cursor at{first, bytes.data() + bytes.size()};
    Tag tag;
    std::string_view run;
    for (;;) {
        if (!ReadTag(at, attributes_, tag))
            return;
        switch (tag.kind) {
        case Tag::Kind::Start:
            StartElement(tag.name, attributes_);
            break;
        case Tag::Kind::End:
            EndElement(tag.name);
            break;
        case Tag::Kind::Empty:
            StartElement(tag.name, attributes_);
            EndElement(tag.name);
            break;
        }
        if (at.next == at.end || *at.next != '>')
            return;
        ++at.next;
        if (!ReadRun(at, folded_, run))
            return;
        Characters(run);
    }
}
