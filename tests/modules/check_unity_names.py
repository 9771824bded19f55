#!/usr/bin/env python3
"""Checks that no two sources of one library or program define the same name at file scope.
Every target compiles its sources a few to one translation unit (the unity build). There two
definitions of one name in anonymous namespaces or as `static` collide when they land in the same
batch, and, where their parameters differ, silently overload each other, so that a call can reach the
other file's function. Which files share a batch changes as files come and go, so every pair counts.
  check_unity_names.py --graph build/dev/module_graph.tsv --root .
  check_unity_names.py --self-test
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_modules import Target, run_cases, run_checker, write_files  # noqa: E402

RAW = re.compile(r'R"([^(\s]*)\(')
TYPE = re.compile(r"\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)")
USING = re.compile(r"^using\s+(\w+)\s*=")
CALL = re.compile(r"(~?\w+)\s*\($")
VAR = re.compile(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=.*|\{.*)?$")
SKIP_WORDS = {"operator", "namespace", "return", "if", "for", "while", "switch", "static_assert"}


def strip_code(text):
    """The text without comments, string and character literals (each literal becomes "" or '')."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            out.append(" ")
            i = n if j < 0 else j + 2
        elif c == "R" and RAW.match(text, i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = RAW.match(text, i)
            end = text.find(")" + m.group(1) + '"', m.end())
            out.append('""')
            i = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(statement):
    """The name a namespace-scope declaration introduces, or None."""
    s = " ".join(statement.split())
    s = re.sub(r"^template\s*<.*?>\s*", "", s)
    if not s or s.startswith(("using namespace", "namespace ", "extern ", "friend ")):
        return None  # the same namespace alias twice is allowed
    m = USING.match(s)
    if m:
        return m.group(1)
    head = s.split("(", 1)[0] if "(" in s and "=" not in s.split("(", 1)[0] else None
    if head is not None:
        m = CALL.search(head + "(")
        name = m.group(1) if m else None
        if name and "::" not in head.split()[-1] and name not in SKIP_WORDS:
            return name
        return None
    m = TYPE.search(s)
    if m and not re.search(r"[=(]", s[: m.start()]):
        return m.group(1)
    m = VAR.search(s.split("=", 1)[0].split("{", 1)[0].strip())
    if m and "::" not in s.split("=", 1)[0] and m.group(1) not in SKIP_WORDS:
        return m.group(1)
    return None


def file_scope_names(text):
    """Names defined at file scope with internal linkage: in an anonymous namespace, or `static`
    outside any class or function."""
    code = "\n".join(line for line in strip_code(text).split("\n") if not line.lstrip().startswith("#"))
    scopes, names, statement = [], set(), ""
    for c in code:
        at_namespace = all(k in ("anon", "ns") for k in scopes)
        if scopes and scopes[-1] == "expr" or (c == "{" and statement.count("(") > statement.count(")")):
            # Braces inside an expression (an initialiser list among arguments) belong to its statement.
            if c == "{":
                scopes.append("expr")
            elif c == "}":
                scopes.pop()
            continue
        if c == "{":
            before = statement.strip()
            if re.fullmatch(r"(?:inline\s+)?namespace", before):
                scopes.append("anon")
            elif re.fullmatch(r"(?:inline\s+)?namespace\s+[\w:]+", before) or before.startswith('extern ""'):
                scopes.append("ns")
            else:
                if at_namespace and ("anon" in scopes or re.match(r"(?:inline\s+)?static\b", before)):
                    name = declared_name(re.sub(r"^(?:inline\s+)?static\s+", "", before))
                    if name:
                        names.add(name)
                scopes.append("other")
            statement = ""
        elif c == "}":
            if scopes:
                scopes.pop()
            statement = ""
        elif c == ";":
            if at_namespace:
                before = statement.strip()
                if "anon" in scopes or re.match(r"(?:inline\s+)?static\b", before):
                    name = declared_name(re.sub(r"^(?:inline\s+)?static\s+", "", before))
                    if name and "(" not in before.split("=", 1)[0] or (name and "=" in before):
                        names.add(name)
            statement = ""
        elif at_namespace:
            statement += c
    # A macro's use (TEST_F, BENCHMARK) reads like a declaration; it is not one.
    return {n for n in names if not re.fullmatch(r"[A-Z][A-Z0-9_]*", n)}


def check(root, targets):
    problems = []
    for tname in sorted(targets):
        seen = {}
        for src in targets[tname].sources:
            if not src.endswith((".cpp", ".cc")):
                continue
            path = os.path.join(root, src)
            if not os.path.isfile(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                names = file_scope_names(f.read())
            for name in sorted(names):
                if name in seen:
                    problems.append(f"{tname}: {name} is defined at file scope in both {seen[name]} and {src}"
                                    " (one unity batch may hold both: rename one)")
                else:
                    seen[name] = src
    return problems


# (case, {file: text}, the name expected to be reported, or None)
SELF_TESTS = [
    ("one anonymous constant in two files", {"a.cpp": "namespace {\nconstexpr int kAd = 1;\n}\n",
                                             "b.cpp": "namespace {\nconstexpr int kAd = 2;\n}  // namespace\n"}, "kAd"),
    ("helpers that only overload each other",
     {"a.cpp": "namespace {\nint Option(int id) { return id; }\n}  // namespace\n",
      "b.cpp": "namespace eng {\nnamespace {\nint Option(int id, int n) {\n  return id + n;\n}\n}  // namespace\n}\n"},
     "Option"),
    ("static at file scope", {"a.cpp": "static Engine* gCurrent = nullptr;\n",
                              "b.cpp": "namespace eng {\nstatic Clock* gCurrent;\n}\n"}, "gCurrent"),
    ("a file-scope struct", {"a.cpp": "namespace {\nstruct Row {\n  int a;\n};\n}\n",
                             "b.cpp": "namespace {\nclass Row : public Base {};\n}\n"}, "Row"),
    ("members, locals and other namespaces' names are not file scope",
     {"a.cpp": "namespace {\nint Helper() { static int calls = 0; return ++calls; }\n}\n"
               "int Panel::Open() { int kAd = 1; return kAd; }\nstruct S { static int Make(); };\n",
      "b.cpp": "int Panel::Close() { static int calls; return calls; }\nnamespace eng {\nint Make() { return 2; }\n"
               "int kAd = 3;\n}\nnamespace {\nint Other() { return 1; }\n}\n"}, None),
    ("initialiser lists among arguments",
     {"a.cpp": "namespace {\nBENCHMARK(Run)->Args({0, 1})->Args({1, 0});\nauto kAll = Values(Shape{1, 2}, Shape{3, 4});\n}\n",
      "b.cpp": "namespace {\nBENCHMARK(Go)->Args({0, 1});\nauto kSome = Values(Shape{5, 6});\n}\n"}, None),
    ("test macros and namespace aliases",
     {"a.cpp": "namespace fs = std::filesystem;\nnamespace {\nTEST(A, B) {}\nBENCHMARK(Run);\n}\n",
      "b.cpp": "namespace fs = std::filesystem;\nnamespace {\nTEST(A, C) {}\nBENCHMARK(Run);\n}\n"}, None),
    ("strings, raw strings and comments hide braces",
     {"a.cpp": 'namespace {\nconst char* kText = "{ namespace {";\n// }\nconst char* kRaw = R"({\n})";\n'
               "int Second() { return 0; }\n}\n",
      "b.cpp": "namespace {\nint Second(int) { return 1; }\n}\n"}, "Second"),
]


def self_test():
    def case(files, expected):
        with tempfile.TemporaryDirectory() as root:
            write_files(root, files)
            problems = check(root, {"lib": Target("STATIC_LIBRARY", ".", [], sorted(files))})
        return (not problems if expected is None else any(f": {expected} is defined" in p for p in problems)), problems

    return run_cases([(name, lambda f=files, e=expected: case(f, e)) for name, files, expected in SELF_TESTS])


def main():
    return run_checker(__doc__, check, self_test, "{problems} file-scope name(s) defined twice in one target",
                       "{targets} targets: every file-scope name is defined once in its target")


if __name__ == "__main__":
    sys.exit(main())
