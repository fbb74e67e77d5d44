// Feeds arbitrary bytes to the known_hosts reader as the SFTP key check reads
// the file, and puts each key in the place of the others as "Trust the new
// key" does. Nothing may crash or hang; a key revoked for a server is never
// taken as known, not even after the new key was put in; any other key is
// known once put in.
#include "shop/KnownHosts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Server = std::pair<std::string, int>;

// Enough to meet every kind of line; more only costs time.
constexpr std::size_t kMostServers = 8;
constexpr std::size_t kMostKeys = 8;

[[noreturn]] void Fail(const char* what, const Server& server, const std::string& text) {
    std::cerr << what << " for " << CKnownHosts::NameOf(server.first, server.second) << " in:\n"
              << text << std::endl;
    std::abort();
}

// A plain name of the list as a server: "host", or "[host]:port".
void AddServer(std::string name, std::vector<Server>& servers) {
    if (!name.empty() && name.front() == '!')
        name.erase(0, 1);
    int port = 22;
    const std::size_t close = name.rfind("]:");
    if (!name.empty() && name.front() == '[' && close != std::string::npos) {
        const std::string digits = name.substr(close + 2);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return;
        port = std::stoi(digits);
        name = name.substr(1, close - 1);
    }
    if (port >= 1 && port <= 65535 && CKnownHosts::CanName(name) && servers.size() < kMostServers)
        servers.emplace_back(name, port);
}

// The servers the file's plain names name, and a few of every file.
std::vector<Server> ServersOf(const CKnownHosts& file) {
    std::vector<Server> servers = {{"127.0.0.1", 22}, {"127.0.0.1", 42222}, {"Shop.Example", 22}};
    for (const CKnownHosts::Entry& entry : file.Entries()) {
        std::size_t start = 0;
        while (start <= entry.names.size()) {
            const std::size_t comma = std::min(entry.names.find(',', start), entry.names.size());
            AddServer(entry.names.substr(start, comma - start), servers);
            start = comma + 1;
        }
    }
    return servers;
}

bool IsRevoked(const CKnownHosts& file, const Server& server, const std::string& key) {
    for (const CKnownHosts::Entry& entry : file.Entries()) {
        if (entry.marker == CKnownHosts::Marker::Revoked && entry.key == key &&
            CKnownHosts::Names(entry, server.first, server.second))
            return true;
    }
    return false;
}

bool IsTrusted(const CKnownHosts& file, const Server& server, const std::string& key) {
    for (const CKnownHosts::Entry& entry : file.Entries()) {
        if (entry.marker == CKnownHosts::Marker::None && entry.key == key &&
            CKnownHosts::Names(entry, server.first, server.second))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CKnownHosts file(text);
    std::vector<std::string> keys;
    for (const CKnownHosts::Entry& entry : file.Entries()) {
        if (keys.size() < kMostKeys)
            keys.push_back(entry.key);
    }
    for (const Server& server : ServersOf(file)) {
        for (const std::string& key : keys) {
            const CKnownHosts::Verdict verdict = file.Check(server.first, server.second, key);
            const bool revoked = IsRevoked(file, server, key);
            if (revoked != (verdict == CKnownHosts::Verdict::Revoked))
                Fail("a revoked key not taken for revoked, or another taken for it", server, text);
            if ((verdict == CKnownHosts::Verdict::Known) !=
                (!revoked && IsTrusted(file, server, key)))
                Fail("a key taken for known without a line that trusts it", server, text);

            const std::string replaced =
                CKnownHosts::WithKeyReplaced(text, server.first, server.second, key);
            const CKnownHosts::Verdict after =
                CKnownHosts(replaced).Check(server.first, server.second, key);
            if (after != (revoked ? CKnownHosts::Verdict::Revoked : CKnownHosts::Verdict::Known))
                Fail("the key put in is not known, or a revoked one is", server, replaced);
        }
    }
    return 0;
}
