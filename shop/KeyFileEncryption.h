#pragma once

#include <string>

// Whether an SSH private key file is locked by a passphrase, as its header
// says: OpenSSH's own format names its cipher ("none" when not encrypted)
// after its magic; PEM keys say "Proc-Type: 4,ENCRYPTED", PKCS#8 ones
// "ENCRYPTED PRIVATE KEY". Unknown when the file cannot be read or is of no
// kind known here.
enum class KeyEncryption { None, Passphrase, Unknown };

KeyEncryption KeyFileEncryption(const std::string& path);
