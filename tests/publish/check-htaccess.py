#!/usr/bin/env python3
"""The published .htaccess on a real Apache 2.4, as hosts run it.

Renders the tea shop with the real program and serves it with Debian's apache2
on 127.0.0.1 (AllowOverride All), once for every set of the modules the
.htaccess uses: whatever a host has loaded, a page and a picture answer 200,
and each module that is there does its part.
"""
import gzip
import http.client
import itertools
import os
import shutil
import socket
import subprocess
import sys
import tempfile

MODULES = "/usr/lib/apache2/modules"
# Every host has these; the .htaccess must not need any other.
BASE = ["mpm_event", "authz_core", "mime", "dir"]
SWITCHED = ["filter", "deflate", "headers"]
READY = "resuming normal operations"
PAGE_CACHE = "no-cache"
ASSET_CACHE = "public, max-age=31536000, immutable"


def render(webloom, site, scratch):
    out = os.path.join(scratch, "site")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env["WEBLOOM_SETTINGS"] = os.path.join(scratch, "none.ini")
    env["WEBLOOM_LOG"] = os.path.join(scratch, "log.txt")
    subprocess.run([webloom, "--render", site, out], env=env, check=True)
    return out


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def write_config(scratch, docroot, port, modules):
    lines = [f"LoadModule {m}_module {MODULES}/mod_{m}.so" for m in modules]
    if os.geteuid() == 0:
        lines += ["User www-data", "Group www-data"]
    lines += [
        f'ServerRoot "{scratch}"',
        f'DefaultRuntimeDir "{scratch}"',
        f'PidFile "{scratch}/httpd.pid"',
        "ErrorLog /dev/stderr",
        "LogLevel notice",
        f"Listen 127.0.0.1:{port}",
        "ServerName 127.0.0.1",
        "StartServers 1",
        "TypesConfig /etc/mime.types",
        f'DocumentRoot "{docroot}"',
        "DirectoryIndex index.html",
        f'<Directory "{docroot}">',
        "AllowOverride All",
        "Require all granted",
        "</Directory>",
    ]
    path = os.path.join(scratch, f"httpd-{port}.conf")
    with open(path, "w") as conf:
        conf.write("\n".join(lines) + "\n")
    return path


class Apache:
    def __init__(self, config):
        self.log = []
        self.process = subprocess.Popen(
            ["apache2", "-f", config, "-DFOREGROUND"],
            stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for line in self.process.stderr:
            self.log.append(line)
            if READY in line:
                return
        raise RuntimeError("apache2 did not start:\n" + "".join(self.log))

    def stop(self):
        self.process.terminate()
        self.log += self.process.stderr.readlines()
        self.process.wait()


def fetch(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", path, headers={"Accept-Encoding": "gzip"})
    reply = connection.getresponse()
    body = reply.read()
    connection.close()
    return reply, body


def check_case(docroot, scratch, switched):
    """The faults of one set of modules, [] when there are none."""
    port = free_port()
    apache = Apache(write_config(scratch, docroot, port, BASE + list(switched)))
    faults = []
    try:
        pictures = sorted(os.listdir(os.path.join(docroot, "assets", "img")))
        picture = "/assets/img/" + pictures[0]
        with open(os.path.join(docroot, "index.html"), "rb") as page:
            home = page.read()
        for path in ["/", "/index.html", picture]:
            reply, body = fetch(port, path)
            if reply.status != 200:
                faults.append(f"{path} answered {reply.status}")
                continue
            encoding = reply.getheader("Content-Encoding")
            cache = reply.getheader("Cache-Control")
            is_page = path != picture
            deflates = "filter" in switched and "deflate" in switched and is_page
            if deflates != (encoding == "gzip"):
                faults.append(f"{path}: Content-Encoding {encoding}")
            if is_page and (gzip.decompress(body) if encoding == "gzip" else body) != home:
                faults.append(f"{path}: not the home page")
            wanted = None
            if "headers" in switched:
                wanted = PAGE_CACHE if is_page else ASSET_CACHE
            if cache != wanted:
                faults.append(f"{path}: Cache-Control {cache}, not {wanted}")
    finally:
        apache.stop()
    if faults:
        faults.append("apache2's log:\n" + "".join(apache.log))
    return faults


def main():
    webloom, site = sys.argv[1], sys.argv[2]
    if not shutil.which("apache2"):
        print("no apache2: run scripts/setup --tests")
        return 1
    scratch = tempfile.mkdtemp()
    try:
        os.chmod(scratch, 0o755)  # the server's workers read the pages
        docroot = render(webloom, site, scratch)
        failed = False
        for count in range(len(SWITCHED) + 1):
            for switched in itertools.combinations(SWITCHED, count):
                name = " + ".join(switched) or "none"
                faults = check_case(docroot, scratch, switched)
                print(f"modules {name}: {'ok' if not faults else 'FAILED'}")
                for fault in faults:
                    print("  " + fault)
                failed = failed or bool(faults)
        return 1 if failed else 0
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    sys.exit(main())
