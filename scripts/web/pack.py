#!/usr/bin/env python3
"""Splits the web's asset set in two: the pictures, fonts and sounds the list names stay in the
set's folder (the package that comes before the first frame), every other one moves into one file
the page fetches after its first frame: the files' bytes one after another (DATA) and their index
(INDEX, JSON: each file's path under the set, where its bytes start and end). The list holds patterns of
paths, matched part by part ("Images/theme_*.webp" never reaches into a folder). Sorted by path,
so the same set packs to the same bytes.
  pack.py SET_FOLDER FIRST_FRAME_LIST DATA INDEX"""
import fnmatch
import json
import os
import sys


def read_patterns(list_path):
    with open(list_path, encoding="utf-8") as f:
        lines = (line.strip() for line in f)
        return [line.split("/") for line in lines if line and not line.startswith("#")]


def matches(parts, pattern):
    return len(parts) == len(pattern) and all(
        fnmatch.fnmatchcase(part, want) for part, want in zip(parts, pattern))


def main():
    folder, list_path, data_path, index_path = sys.argv[1:5]
    patterns = read_patterns(list_path)
    later = []
    for kind in ("Images", "Fonts", "Sounds"):
        for root, _, names in os.walk(os.path.join(folder, kind)):
            for name in names:
                path = os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                if not any(matches(path.split("/"), pattern) for pattern in patterns):
                    later.append(path)
    later.sort()
    index = []
    at = 0
    with open(data_path, "wb") as data:
        for path in later:
            with open(os.path.join(folder, path), "rb") as f:
                content = f.read()
            data.write(content)
            index.append({"path": path, "start": at, "end": at + len(content)})
            at += len(content)
            os.remove(os.path.join(folder, path))
    for kind in ("Images", "Fonts", "Sounds"):
        for root, dirs, _ in os.walk(os.path.join(folder, kind), topdown=False):
            for name in dirs:
                if not os.listdir(os.path.join(root, name)):
                    os.rmdir(os.path.join(root, name))
    with open(index_path, "w", encoding="utf-8") as out:
        json.dump({"size": at, "files": index}, out, separators=(",", ":"))
    print(f"web: {len(later)} pictures, fonts and sounds ({at // 1024} KiB) come after the first frame")


if __name__ == "__main__":
    main()
