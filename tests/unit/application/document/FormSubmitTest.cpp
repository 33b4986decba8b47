// Forms parsed through the HTML stream into the text model, and the exact queries and bodies they submit.
#include "application/document/GridText.h"
#include "library/Settings.h"
#include "tests/unit/application/html/Render.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class Submit : public Render {
protected:
    /// The field of the current document named `name` (the first one of `type` when given).
    static FormField *field(std::string_view name, int type = 0)
    {
        for (FormField &f : ZBCurrentText()->field_store)
            if (f.name.view() == name && (type == 0 || f.type == type))
                return &f;
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }

    /// Submits with the button named `button`; the request, or none.
    std::optional<HTFormRequest> submit(std::string_view html, std::string_view button, int type = 0)
    {
        load({html});
        FormField *b = field(button, type);
        if (!b)
            return std::nullopt;
        return press(b);
    }

    static std::optional<HTFormRequest> press(FormField *b)
    {
        HTFormRequest request;
        if (!HText_SubmitForm(b, request, std::string_view(b->name), std::string_view(b->value)))
            return std::nullopt;
        return request;
    }
};

struct GetCase {
    const char *html;
    const char *button;
    const char *address;
};

TEST_F(Submit, GetQueries)
{
    const GetCase cases[] = {
        // The action loses its query and fragment; blanks become '+', other specials are escaped.
        {"<form action=/cgi/q?old#top><input name=a value='x y'><input name=b value=1+2>"
         "<input type=submit name=s value=Go></form>",
         "s", "http://example.test/cgi/q?a=x+y&b=1%2B2&s=Go"},
        // Only the pressed button, checked boxes and named, enabled fields go; an empty value is "name=".
        {"<form action=/q><input name=e><input type=checkbox name=c value=on>"
         "<input type=checkbox name=k value=yes checked><input type=reset name=r>"
         "<input name=d value=1 disabled><input value=unnamed><input type=submit name=o value=Other>"
         "<input type=submit name=s value=Go></form>",
         "s", "http://example.test/q?e=&k=yes&s=Go"},
        {"<form action=/q><input type=image name=go src=b.png></form>", "go", "http://example.test/q?go.x=0&go.y=0"},
        // A text area is one item with its lines joined, without a trailing break; two of one name stay two.
        {"<form action=/q><textarea name=t rows=4>one\ntwo\nthree</textarea>"
         "<textarea name=t rows=1>four</textarea><input type=submit name=s value=Go></form>",
         "s", "http://example.test/q?t=one%0d%0atwo%0d%0athree&t=four&s=Go"},
        // A GET form always goes in the address, whatever encoding it names.
        {"<form action=/q enctype=text/plain><input name=a value='1 2'><input type=submit name=s value=Go></form>", "s",
         "http://example.test/q?a=1+2&s=Go"},
        {"<form action=/q enctype=application/sgml-form-urlencoded><input name=a value=1><input name=b value=2>"
         "<input type=submit name=s value=Go></form>",
         "s", "http://example.test/q?a=1;b=2;s=Go"},
        // Options send their submit value; radio buttons the checked one.
        {"<form action=/q><select name=l><option value=v1>One<option selected value=v2>Two</select>"
         "<input type=radio name=r value=x><input type=radio name=r value=y checked>"
         "<input type=submit name=s value=Go></form>",
         "s", "http://example.test/q?l=v2&r=y&s=Go"},
    };
    for (const GetCase &c : cases) {
        auto request = submit(c.html, c.button);
        ASSERT_TRUE(request) << c.html;
        EXPECT_EQ(request->address, c.address) << c.html;
        EXPECT_FALSE(request->post_data) << c.html;
    }
}

struct PostCase {
    const char *html;
    const char *content_type;
    const char *body;
};

TEST_F(Submit, PostBodies)
{
    const PostCase cases[] = {
        {"<form method=post action=/p><input name=a value='x&y'><input type=submit name=s value=Go></form>",
         "application/x-www-form-urlencoded", "a=x%26y&s=Go"},
        {"<form method=post action=/p enctype=text/plain><input name=a value=1><input name=b value=2></form>",
         "text/plain", "a=\n1\n\nb=\n2\n"},
        {"<form method=post action=/p enctype=text/plain><textarea name=t>l1\nl2</textarea>"
         "<input type=image name=go></form>",
         "text/plain", "t=\nl1\nl2\n\ngo.x=0\ngo.y=0\n"},
        {"<form method=post action=/p enctype=multipart/form-data><input name=a value=1>"
         "<textarea name=t>l1\n\nl3\n</textarea><input type=image name=go></form>",
         "multipart/form-data; boundary=ZORBEL",
         "--ZORBEL\r\nContent-Disposition: form-data; name=\"a\"\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n1"
         "\r\n--ZORBEL\r\nContent-Disposition: form-data; name=\"t\"\r\nContent-Type: text/plain; "
         "charset=us-ascii\r\n\r\nl1\r\n\r\nl3"
         "\r\n--ZORBEL\r\nContent-Disposition: form-data; name=\"go.x\"\r\n\r\n0\r\n--ZORBEL\r\n"
         "Content-Disposition: form-data; name=\"go.y\"\r\n\r\n0\r\n--ZORBEL--\r\n"},
        // The boundary grows past every occurrence in the data: 'a' before a digit, else '0'.
        {"<form method=post action=/p enctype=multipart/form-data><input name=a value=ZORBEL1><input name=b "
         "value='ZORBELa x'></form>",
         "multipart/form-data; boundary=ZORBELa0",
         "--ZORBELa0\r\nContent-Disposition: form-data; name=\"a\"\r\nContent-Type: text/plain; "
         "charset=us-ascii\r\n\r\nZORBEL1\r\n--ZORBELa0\r\nContent-Disposition: form-data; name=\"b\"\r\n"
         "Content-Type: text/plain; charset=us-ascii\r\n\r\nZORBELa x\r\n--ZORBELa0--\r\n"},
        // The charset a form accepts and the display can convert into is named, and the text converted; a page that
        // declares none is answered in the charset assumed for it without naming it.
        {"<form method=post action=/p accept-charset='iso-8859-1'><input name=a value='&eacute;'>"
         "<input name=b value=c></form>",
         "application/x-www-form-urlencoded", "a=%E9&b=c"},
        {"<meta charset=utf-8><form method=post action=/p accept-charset='iso-8859-1'><input name=a "
         "value='&eacute;'></form>",
         "application/x-www-form-urlencoded; charset=iso-8859-1", "a=%E9"},
        {"<form method=post action=/p accept-charset='x-unknown, iso-8859-2;q=0.5, utf-8;q=0.9'>"
         "<input name=a value='&eacute;'></form>",
         "application/x-www-form-urlencoded; charset=utf-8", "a=%C3%A9"},
    };
    for (const PostCase &c : cases) {
        load({c.html});
        FormField *first = &ZBCurrentText()->field_store.front();
        HTFormRequest request;
        // A form without a button is submitted from its first field, which carries the action when alone.
        FormField *button = nullptr;
        for (FormField &f : ZBCurrentText()->field_store)
            if (f.type == F_SUBMIT_TYPE || f.type == F_IMAGE_SUBMIT_TYPE)
                button = &f;
        if (!button) {
            button = first;
            HTSACopy(button->submit_action, "http://example.test/p");
            button->submit_method = URL_POST_METHOD;
            HTSACopy(button->submit_enctype, HText_formByNumber(1)->enctype);
        }
        ASSERT_TRUE(HText_SubmitForm(button, request, std::string_view(button->name), std::string_view(button->value)))
            << c.html;
        EXPECT_EQ(request.address, "http://example.test/p") << c.html;
        EXPECT_EQ(request.post_content_type, c.content_type) << c.html;
        ASSERT_TRUE(request.post_data) << c.html;
        EXPECT_EQ(*request.post_data, c.body) << c.html;
    }
}

TEST_F(Submit, TheOnlyTextFieldSubmitsOnReturn)
{
    load({"<form action=/search><input name=q value='a b'></form>"});
    FormField *q = field("q");
    ASSERT_TRUE(q->submits_on_return);
    auto request = press(q);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->address, "http://example.test/search?q=a+b");

    // With two fields neither has the action, and nothing is submitted.
    load({"<form action=/search><input name=q><input name=r></form>"});
    EXPECT_FALSE(press(field("q")));
}

TEST_F(Submit, MalformedMailtoIsRefused)
{
    load({"<form action=/q method=post><input type=submit name=s value=Go></form>"});
    FormField *s = field("s");
    s->submit_method = URL_MAIL_METHOD;
    EXPECT_FALSE(press(s));
}

class Upload : public Submit {
protected:
    std::string path;
    void SetUp() override
    {
        Submit::SetUp();
        path = (std::filesystem::temp_directory_path() / ("upload" + std::to_string(getpid()) + ".bin")).string();
        std::ofstream(path, std::ios::binary) << std::string("a b\0\xff\r\nZORBEL7", 14);
    }
    void TearDown() override
    {
        std::filesystem::remove(path);
        restriction::file_url = false;
        Submit::TearDown();
    }

    /// Submits a form with `file` chosen for upload; false when nothing is to be sent.
    bool submit(const char *enctype, const std::string &file, HTFormRequest &request)
    {
        load({std::string("<form method=post action=/up enctype=") + enctype +
              "><input type=file name=f value=/etc/passwd><input type=submit name=s value=Go></form>"});
        FormField *f = field("f");
        EXPECT_EQ(f->value.view(), ""); // a page never chooses the file
        HTSACopy(f->value, file);
        return HText_SubmitForm(field("s"), request, std::string_view("s"), std::string_view("Go"));
    }

    HTFormRequest upload(const char *enctype)
    {
        HTFormRequest request;
        EXPECT_TRUE(submit(enctype, path, request));
        return request;
    }
};

TEST_F(Upload, FileContentsGoByteForByte)
{
    std::string contents("a b\0\xff\r\nZORBEL7", 14);
    HTFormRequest multipart = upload("multipart/form-data");
    EXPECT_EQ(multipart.post_content_type, "multipart/form-data; boundary=ZORBELa");
    // The file goes by its own name, without the directories it lies in.
    std::string expected = "--ZORBELa\r\nContent-Disposition: form-data; name=\"f\"; filename=\"" +
                           std::filesystem::path(path).filename().string() +
                           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + contents +
                           "\r\n--ZORBELa\r\nContent-Disposition: form-data; name=\"s\"\r\nContent-Type: "
                           "text/plain; charset=us-ascii\r\n\r\nGo\r\n--ZORBELa--\r\n";
    EXPECT_EQ(*multipart.post_data, expected);

    // In the URL encoding the contents are escaped like any value.
    HTFormRequest encoded = upload("application/x-www-form-urlencoded");
    EXPECT_EQ(*encoded.post_data, "f=a+b%00%FF%0D%0AZORBEL7&s=Go");
}

TEST_F(Upload, AFileThatCannotBeReadSendsNothing)
{
    // One that is not there, and one that opens but cannot be read.
    std::string directory = std::filesystem::temp_directory_path().string();
    for (const std::string &file : {path + ".missing", directory})
        for (const char *enctype : {"multipart/form-data", "application/x-www-form-urlencoded"}) {
            HTFormRequest request;
            EXPECT_FALSE(submit(enctype, file, request)) << enctype << " " << file;
            EXPECT_FALSE(request.post_data) << enctype << " " << file;
            EXPECT_TRUE(request.address.empty()) << enctype << " " << file;
        }
    // Nor when local files may not be read at all.
    restriction::file_url = true;
    HTFormRequest request;
    EXPECT_FALSE(submit("application/x-www-form-urlencoded", path, request));
    EXPECT_FALSE(request.post_data);
}

TEST(Base64, LinesOf76)
{
    EXPECT_EQ(convert_to_base64(""), "");
    EXPECT_EQ(convert_to_base64("a"), "YQ==\n");
    EXPECT_EQ(convert_to_base64("ab"), "YWI=\n");
    std::string line = convert_to_base64(std::string(57, 'x'));
    EXPECT_EQ(line.size(), 77u);
    EXPECT_EQ(line.back(), '\n');
    std::string two = convert_to_base64(std::string(58, 'x'));
    EXPECT_EQ(two, line + "eA==\n");
}

TEST(CharFlags, EightBitAndMarkers)
{
    EXPECT_EQ(HText_valueCharFlags(""), 0);
    EXPECT_EQ(HText_valueCharFlags("plain"), 0);
    EXPECT_EQ(HText_valueCharFlags("\xe9"), 1);
    EXPECT_EQ(HText_valueCharFlags("a\x01"), 2);
    EXPECT_EQ(HText_valueCharFlags("\x07\xe9"), 3);
}

} // namespace
