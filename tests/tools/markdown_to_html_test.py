#!/usr/bin/env python3
"""The script reference's converter on the Markdown it must read: each block kind, and the text
inside code spans, tables and lists kept exactly, with nothing read as markup that is not.
    markdown_to_html_test.py SOURCE_DIR"""

import importlib.util
import sys
import unittest

spec = importlib.util.spec_from_file_location("markdown_to_html", sys.argv.pop(1) + "/doc/markdown-to-html.py")
converter = importlib.util.module_from_spec(spec)
spec.loader.exec_module(converter)


def body(markdown):
    page = converter.convert(markdown.split("\n"))
    return page[page.index("<body>\n") + 7:page.index("\n</body>")]


class ConvertTest(unittest.TestCase):
    def test_headings_take_unique_ids_and_name_the_page(self):
        page = converter.convert(["# The language", "", "## Lines", "", "## Lines"])
        self.assertIn("<title>The language</title>", page)
        self.assertIn('<h2 id="lines">Lines</h2>\n<h2 id="lines-2">Lines</h2>', page)

    def test_code_spans_keep_their_text(self):
        self.assertEqual(body("A `<TAB>` and `a & b`, **bold**, 1K*1 and [the page](other.html)."),
                         "<p>A <code>&lt;TAB&gt;</code> and <code>a &amp; b</code>, <strong>bold</strong>, "
                         '1K*1 and <a href="other.html">the page</a>.</p>')

    def test_list_items_go_on_in_indented_lines(self):
        self.assertEqual(body("- one\n  more\n- two"), "<ul>\n<li>one more</li>\n<li>two</li>\n</ul>")

    def test_table_cells_split_outside_code_only(self):
        self.assertEqual(body("| A | B |\n|---|---|\n| `x|y` | it's |"),
                         "<table>\n<tr><th>A</th><th>B</th></tr>\n"
                         "<tr><td><code>x|y</code></td><td>it's</td></tr>\n</table>")

    def test_indented_code_keeps_blank_lines_and_markup_as_text(self):
        self.assertEqual(body("Played:\n\n    create 4096\n\n    # **not bold**\n\nAfter."),
                         "<p>Played:</p>\n<pre><code>create 4096\n\n# **not bold**</code></pre>\n<p>After.</p>")

    def test_a_bar_that_starts_no_table_stays_text(self):
        self.assertEqual(body("| alone"), "<p>| alone</p>")


if __name__ == "__main__":
    unittest.main()
