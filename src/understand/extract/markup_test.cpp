/*
 * Runs tables of markup through strip_markup and compares the exact text, blanks included, since
 * neighbouring tags each leave their own. One table covers tags and dropped content, the other
 * character references; a failure prints the markup concerned.
 */
#include "understand/extract/markup.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct MarkupCase {
  const char* markup;
  const char* text;
};

TEST(StripMarkup, TagsBecomeBlanksAndStyleAndScriptVanish) {
  const MarkupCase cases[] = {
      {"<p>Hello <b>World</b></p>", " Hello  World  "},
      {"<STYLE>p{color:red}</STYLE>Text", " Text"},
      {"<style type=\"x\">a</style ><ScRiPt src=x>b</script>c", "  c"},
      {"<script>var a = 1;", ""},
      {"<script/>kept?</script>after", " after"},
      {"</script>closing tags are ordinary", " closing tags are ordinary"},
      {"a < b", "a < b"},
      {"x <p>a < b", "x  a < b"},
      {"<p>5 > 3", " "},
      {"plain 5 > 3", ""},
      {"<br/>line<br />", " line "},
      {"no markup at all", "no markup at all"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_markup(c.markup), c.text) << c.markup;
}

TEST(StripMarkup, ResolvesKnownCharacterReferences) {
  // The refused numbers fail for different reasons: D800 is a surrogate, 110000 is just past the
  // last code point, and 4294967296 is already over the 9-byte limit with its "#". "& amp;" fails
  // because the blank ends the name at length zero.
  const MarkupCase cases[] = {
      {"Tom &amp; Jerry &#233;t &eacute;", "Tom & Jerry ét &eacute;"},
      {"&lt;&gt;&quot;&apos;&nbsp;&lsquo;&rsquo;&ldquo;&rdquo;&ndash;&mdash;", "<>\"' ''\"\"--"},
      {"&rupee;5 &#x1F600; &#X41; &#+66; &#x+43;", "\u20B95 \U0001F600 A B C"},
      {"&#xD800; &#x110000; &#4294967296; &#; &#x;", "&#xD800; &#x110000; &#4294967296; &#; &#x;"},
      {"&abcdefghijkl; &abcdefghi; &amp", "&abcdefghijkl; &abcdefghi; &amp"},
      {"&&amp; & amp; &copy;", "&& & amp; &copy;"},
      {"<p>R&amp;D</p>", " R&D "},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_markup(c.markup), c.text) << c.markup;
}

}  // namespace
}  // namespace quorvel
