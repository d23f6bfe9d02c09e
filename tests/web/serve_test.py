#!/usr/bin/env python3
"""scripts/serve-web on a folder of a few small files: each answer compressed exactly when the
request's Accept-Encoding takes gzip, and its bytes, once decoded, the file's.

    serve_test.py SERVE_WEB
"""

import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import unittest

SERVER = None

# A wasm module's header and a run of bytes that compresses, a page and a rom.
FILES = {
    "tavik.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 64,
    "index.html": b"<!DOCTYPE html><title>Tavik</title>" + b"<p>page</p>" * 200,
    "roms/game.ch8": bytes([0x60, 0x01, 0x12, 0x00]) * 300,
}


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for name, body in FILES.items():
            path = os.path.join(cls.folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(body)
        cls.server = subprocess.Popen([sys.executable, SERVER, cls.folder.name, "0"],
                                      stdout=subprocess.PIPE, text=True)
        # The first line names the address: the server listens once it is printed.
        line = cls.server.stdout.readline()
        cls.port = int(line.split("http://localhost:")[1].split("/")[0])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.folder.cleanup()

    def request(self, path, accept_encoding=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {} if accept_encoding is None else {"Accept-Encoding": accept_encoding}
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_compressed_exactly_when_the_browser_takes_gzip(self):
        cases = [
            (None, False),
            ("", False),
            ("gzip", True),
            ("gzip, deflate, br", True),
            ("br", False),
            ("identity", False),
            ("gzip;q=0", False),
            ("gzip; q=0.0, identity", False),
            ("GZIP;Q=0.5", True),
            ("*", True),
            ("*;q=0", False),
            ("*, gzip;q=0", False),
            ("gzip;q=nonsense", False),
        ]
        for path, name, kind in [("/tavik.wasm", "tavik.wasm", "application/wasm"),
                                 ("/", "index.html", "text/html")]:
            for accept, compressed in cases:
                with self.subTest(path=path, accept=accept):
                    response, body = self.request(path, accept)
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Type").split(";")[0], kind)
                    self.assertIn("Accept-Encoding", response.getheader("Vary", ""))
                    self.assertEqual(int(response.getheader("Content-Length")), len(body))
                    if compressed:
                        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
                        self.assertLess(len(body), len(FILES[name]) // 2)
                        self.assertEqual(gzip.decompress(body), FILES[name])
                    else:
                        self.assertIsNone(response.getheader("Content-Encoding"))
                        self.assertEqual(body, FILES[name])

    def test_a_rom_goes_out_as_it_is(self):
        response, body = self.request("/roms/game.ch8", "gzip")
        self.assertEqual(response.status, 200)
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertEqual(body, FILES["roms/game.ch8"])

    def test_a_head_request_gives_the_compressed_length_without_a_body(self):
        response, body = self.request("/tavik.wasm", "gzip", method="HEAD")
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(int(response.getheader("Content-Length")),
                         len(gzip.compress(FILES["tavik.wasm"], compresslevel=9, mtime=0)))
        self.assertEqual(body, b"")

    def test_missing_files_and_paths_outside_the_folder_are_not_found(self):
        for path in ["/missing.wasm", "/../" + os.path.basename(__file__), "/%2e%2e/etc/passwd"]:
            for accept in [None, "gzip"]:
                with self.subTest(path=path, accept=accept):
                    response, _ = self.request(path, accept)
                    self.assertEqual(response.status, 404)

    def test_a_rebuilt_file_is_served_anew(self):
        path = os.path.join(self.folder.name, "tavik.js")
        for version in [b"const a = 1;\n" * 100, b"const b = 22;\n" * 120]:
            with open(path, "wb") as file:
                file.write(version)
            # A new size makes a new version even within the file system's clock's resolution.
            response, body = self.request("/tavik.js", "gzip")
            self.assertEqual(response.getheader("Cache-Control"), "no-cache")
            self.assertEqual(gzip.decompress(body), version)


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main()
