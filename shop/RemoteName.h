#pragma once

#include <string>

// Names of files on a server, as the manifests, the listings and the
// uploader hold them: relative to the site's folder there, with "/" between
// folders ("images/tea pot.gif").

// Whether a name read from outside (a manifest, a listing) or about to be
// sent names a file inside the site's folder and nothing else: no leading
// "/" or "\", no part that is empty, "." or "..", none that starts with "~"
// (a home folder to some servers), and no control character (which would
// end a command line of the protocol). "\" counts as a separator too, as it
// is one to some servers.
bool IsPlainRemoteName(const std::string& name);

// A name for a message or the log: control characters as "%0D" and the like.
std::string ShownRemoteName(const std::string& name);
