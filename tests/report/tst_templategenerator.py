#!/usr/bin/env python3
"""The template generator never rewrites a migration: run on the committed
tree it changes nothing (and agrees with the committed template files);
after a delivered template changed it adds one new migration that replaces
only stored copies still as delivered, and a second run adds nothing."""
import filecmp, os, shutil, subprocess, sys, tempfile

ROOT = sys.argv[1]


def tree(dst):
    shutil.copytree(os.path.join(ROOT, 'src', 'report', 'templates'), os.path.join(dst, 'src', 'report', 'templates'),
                    ignore=shutil.ignore_patterns('__pycache__'))
    shutil.copytree(os.path.join(ROOT, 'db', 'migrations'), os.path.join(dst, 'db', 'migrations'))


def run(dst):
    subprocess.run([sys.executable, '-B', os.path.join(dst, 'src', 'report', 'templates', 'make_templates.py')], check=True,
                   stdout=subprocess.DEVNULL)


def same_folder(a, b):
    names = sorted(n for n in os.listdir(a) if n != '__pycache__')
    if names != sorted(n for n in os.listdir(b) if n != '__pycache__'):
        return False
    return all(filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False) for n in names if os.path.isfile(os.path.join(a, n)))


def fail(text):
    print('FAIL:', text)
    sys.exit(1)


with tempfile.TemporaryDirectory() as tmp:
    tree(tmp)
    run(tmp)
    if not same_folder(os.path.join(ROOT, 'db', 'migrations'), os.path.join(tmp, 'db', 'migrations')):
        fail('the generator changed or added a migration on the committed tree')
    if not same_folder(os.path.join(ROOT, 'src', 'report', 'templates'), os.path.join(tmp, 'src', 'report', 'templates')):
        fail('the committed template files differ from what the generator makes')

with tempfile.TemporaryDirectory() as tmp:
    tree(tmp)
    mig = os.path.join(tmp, 'db', 'migrations')
    before = sorted(os.listdir(mig))
    # As if the quotation template had been delivered with other bytes.
    last = int(before[-1][:4])
    fake = '%04d_older_quote.sql' % (last + 1)
    with open(os.path.join(mig, fake), 'w', encoding='utf-8') as f:
        f.write("update DicPrints set mniFr3file=%BLOBHEX:abcd% where PrintID=5 and mniFr3Name='quotation.vrp';\n")
    run(tmp)
    added = sorted(set(os.listdir(mig)) - set(before) - {fake})
    if added != ['%04d_print_templates.sql' % (last + 2)]:
        fail('expected one new migration, found %s' % added)
    for n in before:
        if not filecmp.cmp(os.path.join(ROOT, 'db', 'migrations', n), os.path.join(mig, n), shallow=False):
            fail('%s was rewritten' % n)
    sql = open(os.path.join(mig, added[0]), encoding='utf-8').read()
    updates = [l for l in sql.splitlines() if l.startswith('update')]
    if len(updates) != 1 or "mniFr3Name='quotation.vrp' and mniFr3file=%BLOBHEX:abcd%" not in updates[0]:
        fail('the new migration should replace only stored copies still as delivered: %s' % updates)
    run(tmp)
    if sorted(os.listdir(mig)) != sorted(before + [fake] + added):
        fail('a second run added another migration')
print('PASS')
