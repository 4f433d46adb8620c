#!/usr/bin/env python3
"""Writes the manual page of a program from its own --help text.

The synopsis, the commands and the options are what the program prints for
--help (for vantorctl also each command's --help, whose extra notes go under
that command), so the page cannot drift from the program. What --help does
not say (the home folder, the environment, the exit codes) comes from the
short texts below. Section names are English, as in Debian's pages; the text
is Chinese, as the program's. The page is written gzip-compressed at the
highest level without a time stamp, as Debian installs manual pages.

    manpage.py PROGRAM EXECUTABLE VERSION CHANGELOG OUT.1.gz
    manpage.py --gzip FILE OUT.gz
"""

import gzip
import os
import re
import subprocess
import sys
import unicodedata

EXTRA = {
    "vantor": {
        "name": "万拓报价合同一体化软件（报价、合同、往来单位、商品与办公登记）",
        "description": [
            "vantor 是万拓报价合同一体化软件的桌面程序：报价单与合同（项目、构件、附加费用、"
            "税金、分期付款、审核、收付记录与预警），客户、供应商和商品资料，办公与财务登记，"
            "操作员及其权限，以及按报表模板打印。界面为中文。",
            "程序可以单机使用程序目录中的 SQLite 数据库，也可以多台电脑共用 PostgreSQL "
            "服务器上的一个数据库。第一次在空的程序目录中启动时，程序建立链接库、一个指向新数据库"
            "的链接和操作员 Admin（密码为空）。",
            "帮助文件（系统帮助 › 帮助文件）位于 /usr/share/vantor/帮助文件.html。",
        ],
        "sections": [
            ("FILES", [
                ("~/.local/share/vantor", "默认的程序目录：Links.db（链接库）、Database/（SQLite 数据库）、"
                 "Images/（图片）、Backup/（备份）。"),
            ]),
            ("ENVIRONMENT", [
                ("VANTOR_HOME", "程序目录（没有 --home 时使用）。"),
            ]),
            ("SEE ALSO", "vantorctl(1)"),
        ],
    },
    "vantorctl": {
        "name": "万拓报价合同一体化软件的命令行工具",
        "description": [
            "vantorctl 在没有窗口的情况下完成程序的管理工作：建立程序目录、加入示例数据、"
            "升级数据库、备份与恢复、压缩、把单据按报表模板输出为 PDF、导入电子表格。"
            "适合在脚本和定时任务（cron）中使用。",
        ],
        "sections": [
            ("EXIT STATUS", [
                ("0", "成功。"),
                ("1", "执行失败或被拒绝（原因写在标准错误输出上）。"),
                ("2", "命令行有误（未知的命令或选项、缺少取值），同时显示用法。"),
            ]),
            ("ENVIRONMENT", [
                ("VANTOR_HOME", "程序目录（没有 --home 时使用）。"),
                ("VANTOR_PASSWORD", "--operator 给出的操作员的登录口令（供脚本使用）。"),
                ("PGPASSWORD", "PostgreSQL 链接没有保存数据库用户密码时由 libpq 使用，也可以用 ~/.pgpass。"),
            ]),
            ("FILES", [
                ("~/.local/share/vantor", "默认的程序目录：Links.db（链接库）、Database/（SQLite 数据库）、"
                 "Images/（图片）、Backup/（备份）。"),
            ]),
            ("SEE ALSO", "vantor(1), pg_dump(1), pg_restore(1), psql(1)"),
        ],
    },
}


NO_BREAK_BEFORE = "，。、：；）」』》！？"


def roff(text):
    """Text as roff reads it: backslashes, hyphens and leading dots escaped,
    and a break point after each Chinese character (groff finds none in a
    run of them, and a long one would not fit the line)."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    out = []
    for i, ch in enumerate(text):
        out.append(ch)
        # no break before closing punctuation, which never starts a line
        if unicodedata.east_asian_width(ch) in ("W", "F") and i + 1 < len(text) and text[i + 1] not in NO_BREAK_BEFORE:
            out.append("\\:")
    text = "".join(out)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def run_help(executable, args):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env.pop("VANTOR_PASSWORD", None)
    done = subprocess.run([executable] + args, env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or not done.stdout.strip():
        sys.exit("%s %s: exit %d, no help text\n%s" % (executable, " ".join(args), done.returncode, done.stderr))
    return done.stdout


def indent(line):
    return len(line) - len(line.lstrip(" "))


def parse(text, program):
    """The usage line and the blocks of a help text: ("entry", term, lines),
    ("option", term, text) and ("note", text)."""
    lines = text.rstrip("\n").split("\n")
    usage = ""
    blocks = []
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        nxt = lines[i + 1] if i + 1 < len(lines) else ""
        if not stripped:
            i += 1
            continue
        if indent(line) == 0:
            m = re.match(r"^(用法[：:]|Usage:)\s*(\S+)(.*)$", stripped)
            if m:
                usage = program + m.group(3)
            # other headings ("Options:", "选项：") carry nothing of their own
            i += 1
            continue
        if stripped.startswith("-"):
            parts = re.split(r"\s{2,}", stripped, maxsplit=1)
            desc = parts[1] if len(parts) > 1 else ""
            i += 1
            while i < len(lines) and lines[i].strip() and indent(lines[i]) > 2 and not lines[i].strip().startswith("-"):
                desc += lines[i].strip()
                i += 1
            blocks.append(("option", parts[0], desc))
            continue
        if nxt.strip() and indent(nxt) >= 6 and indent(line) == 2:
            desc = []
            i += 1
            while i < len(lines) and lines[i].strip() and indent(lines[i]) >= 6:
                desc.append(lines[i].strip())
                i += 1
            blocks.append(("entry", stripped, desc))
            continue
        # a note: its lines up to the end of a sentence make one paragraph
        note = stripped
        i += 1
        while i < len(lines) and lines[i].strip() and indent(lines[i]) == 2 and not lines[i].strip().startswith("-") \
                and not note.endswith("。") and not (i + 1 < len(lines) and indent(lines[i + 1]) >= 6):
            note += lines[i].strip()
            i += 1
        blocks.append(("note", note))
    return usage, blocks


def option_term(term):
    # "--home <DIR>" -> bold option, italic value
    out = []
    for word in term.split(" "):
        if word.startswith("-"):
            out.append("\\fB" + roff(word) + "\\fR")
        else:
            out.append("\\fI" + roff(word) + "\\fR")
    return " ".join(out)


def changelog_date(changelog):
    with open(changelog, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^ -- .*>  \w+, (\d+) (\w+) (\d{4}) ", line)
            if m:
                months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
                return "%s-%02d-%02d" % (m.group(3), months.index(m.group(2)) + 1, int(m.group(1)))
    sys.exit("no date in " + changelog)


def page(program, executable, version, changelog):
    extra = EXTRA[program]
    usage, blocks = parse(run_help(executable, ["--help"]), program)
    out = []
    out.append('.\\" Made by packaging/manpage.py from "%s --help"; do not edit.' % program)
    out.append('.TH %s 1 "%s" "vantor %s" "User Commands"' % (program.upper(), changelog_date(changelog), version))
    # Chinese is neither justified nor hyphenated.
    out.append(".ad l")
    out.append(".nh")
    out.append(".SH NAME")
    out.append("%s \\- %s" % (program, roff(extra["name"])))
    out.append(".SH SYNOPSIS")
    out.append(".B %s" % program)
    rest = usage[len(program):].strip()
    if rest:
        out.append(roff(rest))
    out.append(".SH DESCRIPTION")
    for para in extra["description"]:
        out.append(".PP")
        out.append(roff(para))
    entries = [b for b in blocks if b[0] == "entry"]
    options = [b for b in blocks if b[0] == "option"]
    notes = [b for b in blocks if b[0] == "note"]
    if entries:
        out.append(".SH COMMANDS")
        for _, term, desc in entries:
            name = term.split()[0]
            out.append(".TP")
            out.append("\\fB%s\\fR %s" % (roff(name), roff(" ".join(term.split()[1:]))))
            for d in desc:
                out.append(roff(d))
            # What the command's own --help says beyond the list.
            _, own = parse(run_help(executable, [name, "--help"]), program)
            for b in own:
                if b[0] == "note" and b not in notes:
                    out.append(".IP")
                    out.append(roff(b[1]))
        for b in notes:
            out.append(".PP")
            out.append(roff(b[1]))
    if options:
        out.append(".SH OPTIONS")
        for _, term, desc in options:
            out.append(".TP")
            out.append(option_term(term))
            out.append(roff(desc))
    for title, body in extra["sections"]:
        out.append(".SH %s" % title)
        if isinstance(body, str):
            out.append(roff(body))
            continue
        for term, desc in body:
            out.append(".TP")
            out.append("\\fB%s\\fR" % roff(term))
            out.append(roff(desc))
    return "\n".join(out) + "\n"


def main():
    # Also compresses a file as Debian installs it (the changelog).
    if len(sys.argv) == 4 and sys.argv[1] == "--gzip":
        with open(sys.argv[2], "rb") as f:
            data = f.read()
        with open(sys.argv[3], "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        return
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    program, executable, version, changelog, target = sys.argv[1:]
    text = page(program, executable, version, changelog).encode("utf-8")
    if target.endswith(".gz"):
        with open(target, "wb") as f:
            f.write(gzip.compress(text, compresslevel=9, mtime=0))
    else:
        with open(target, "wb") as f:
            f.write(text)


if __name__ == "__main__":
    main()
