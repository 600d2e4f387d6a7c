/*
 * Checks the path from raw mail to text: decoding encoded header words, splitting the header block
 * into fields, then choosing and decoding a body. The message tests feed whole mails through
 * mail_message_text, so they cover the header parser, the multipart walk and the transfer decoding
 * together. A missing mail gives none, while a mail without a usable body still gives its summary
 * headers.
 */
#include "understand/extract/mail.h"

#include <gtest/gtest.h>

#include "understand/extract/mail_headers.h"

namespace quorvel {
namespace {

struct HeaderCase {
  const char* value;
  const char* decoded;
};

TEST(DecodeHeaderValue, DecodesEncodedWords) {
  // White space between two adjacent encoded words goes, so the first case gives HelloWorld; in
  // the last case the blanks around the literal b stay. A word without its closing "?=" is kept as
  // written.
  const HeaderCase cases[] = {
      {"=?UTF-8?B?SGVsbG8=?= =?UTF-8?B?V29ybGQ=?=", "HelloWorld"},
      {"=?ISO-8859-1?Q?caf=E9_cr=E8me?=", "café crème"},
      {"=?ISO-8859-1?Q?caf=E9?=", "caf"},
      {"=?UTF-8?Q?=C3=A9t=C3=A9?=", "été"},
      {"Re: =?utf-8?b?w6l0w6k=?= and more", "Re: été and more"},
      {"=?UTF-8?B?SGVsbG8?=", "Hello"},  // B word without padding: read as if padded
      {"=?UTF-8?B?SGVsbG8gV?=", ""},     // a lone character past a group: nothing
      {"=?UTF-8?B?not base64!?=x", "x"},
      {"plain =?broken", "plain =?broken"},
      {"a =?UTF-8?Q?x?", "a =?UTF-8?Q?x?"},
      {"=?UTF-8?Q?a?=  b  =?UTF-8?Q?c?=", "a  b  c"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_header_value(c.value), c.decoded) << c.value;
}

TEST(ParseHeaders, JoinsFoldedLinesAndSkipsLinesWithoutColon) {
  // "1234" has no colon and is skipped, which leaves two headers. Each fold, whether blanks or a
  // tab after CRLF, becomes a single blank, and "TO " is found as "to" despite its capitals and
  // the blank before the colon.
  const auto headers = parse_headers("1234\nSubject: Quarterly\r\n  report\r\n\tdue\nTO : a@b.example\n");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].value, "Quarterly report due");
  EXPECT_EQ(find_header(headers, "to"), "a@b.example");
  EXPECT_EQ(find_header(headers, "cc"), std::nullopt);
}

TEST(MailMessageText, GivesSummaryHeadersThenThePreferredBody) {
  EXPECT_EQ(mail_message_text(std::nullopt), std::nullopt);
  EXPECT_EQ(mail_message_text(std::string("From: a@b\nX-Other: no\nsubject: Hi\n\nBody line\n")),
            "From: a@b\nsubject: Hi\nBody line\n");
  EXPECT_EQ(mail_message_text(std::string("Subject: no body")), "Subject: no body\n");
}

// The parameter name is in capitals and the boundary in mixed case, so the name must match in any
// case. The closing delimiter is appended directly, so `parts` must end with a line break.
std::string alternative(const std::string& parts) {
  return "Subject: S\nContent-Type: multipart/alternative; BOUNDARY=\"AbC\"\n\n" + parts + "--AbC--\n";
}

TEST(MailMessageText, ChoosesPlainThenHtmlThenNestedMultipart) {
  // The HTML part comes first, so plain text wins by preference and not by position.
  const std::string plain_and_html = alternative(
      "--AbC\nContent-Type: text/html\n\n<p>html</p>\n"
      "--AbC\nContent-Type: text/plain\n\nplain text\n");
  EXPECT_EQ(mail_message_text(plain_and_html), "Subject: S\nplain text\n");

  const std::string html_only = alternative("--AbC\nContent-Type: text/html\n\n<p>only &amp; html</p>\n");
  EXPECT_EQ(mail_message_text(html_only), "Subject: S\n only & html \n");

  const std::string attachment_only = alternative(
      "--AbC\nContent-Type: text/plain\nContent-Disposition: ATTACHMENT; filename=a.txt\n\nattached\n");
  EXPECT_EQ(mail_message_text(attachment_only), "Subject: S\n");

  const std::string no_type = alternative("--AbC\nContent-Disposition: inline\n\nuntyped part is plain\n");
  EXPECT_EQ(mail_message_text(no_type), "Subject: S\nuntyped part is plain\n");

  // A multipart type without a boundary parameter cannot be split, so only the summary header is
  // left.
  EXPECT_EQ(mail_message_text(std::string("Subject: S\nContent-Type: multipart/mixed\n\n--x\n\nbody\n")), "Subject: S\n");
  EXPECT_EQ(mail_message_text(std::string("Subject: S\nContent-Type: image/png\n\nbinary\n")), "Subject: S\n");
}

TEST(MailMessageText, FollowsNestedMultipartsFourLevelsDeep) {
  // Builds from the inside out: the text part is wrapped in b4 first and b1 last, so b1 is the
  // outermost boundary. Each level has its own boundary, so no delimiter can close another level.
  auto nest = [](int levels) {
    std::string body = "Content-Type: text/plain\n\ndeep text\n";
    for (int i = levels; i > 0; --i) {
      const std::string b = "b" + std::to_string(i);
      body = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + body + "--" + b + "--\n";
    }
    return body;
  };
  EXPECT_EQ(mail_message_text(nest(4)), "deep text\n");
  EXPECT_EQ(mail_message_text(nest(5)), "");
}

TEST(MailMessageText, DecodesBase64BodiesEvenWhenCut) {
  const std::string head = "Content-Type: text/plain\nContent-Transfer-Encoding: Base64\n\n";
  EXPECT_EQ(mail_message_text(head + "SGVs\nbG8g\nV29y\nbGQ=\n"), "Hello World");
  // Eight characters give the six bytes of "Hello "; the three left over carry 18 bits, enough for
  // the two bytes "Wo".
  EXPECT_EQ(mail_message_text(head + "SGVsbG8gV29"), "Hello Wo");   // cut, remainder 3
  EXPECT_EQ(mail_message_text(head + "SGVsbG8gV"), "");             // cut, remainder 1
}

}  // namespace
}  // namespace quorvel
