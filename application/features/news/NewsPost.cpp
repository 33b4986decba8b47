// Composing a news article: the header lines asked for on the full screen, the body typed line by line or in the
// editor, and the signature. The news client sends the file it gives back.
#include "application/features/news/NewsPost.h"
#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/features/history/History.h"
#include "application/features/mail/Mail.h"
#include "application/system/PendingSignal.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/streams/LoadState.h"

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

extern "C" void ZBNewsSigint(int)
{
    ZBNewsInterrupt = true;
    std::signal(SIGINT, ZBNewsSigint);
}

/// The organization for the header: ORGANIZATION, NEWS_ORGANIZATION, else the first line of /etc/organization.
std::string organization()
{
    for (const char *name : {"ORGANIZATION", "NEWS_ORGANIZATION"})
        if (std::optional<std::string_view> value = ZBGetEnvNonEmpty(name))
            return std::string(value->substr(0, 1008));
    std::ifstream file("/etc/organization");
    std::string line;
    if (file && std::getline(file, line))
        return line.substr(0, 1008);
    return {};
}

/// Reads a line with the line editor where the text of the screen has got to.
int editInPlace(std::string &line, int width)
{
    ZBRefresh();
    return ZBgetBString(line, false, width, ZBRECALL_NONE);
}

/// Edits a header line in place; false when cancelled.
bool editLine(std::string &line)
{
    if (setting::ZBDumpMode)
        return false;
    if (editInPlace(line, 1024) < 0 || ZBNewsInterrupt) {
        ZBShowAlert(_("News Post Cancelled!!!"));
        return false;
    }
    if (line.size() > 1024)
        line.resize(1024);
    return true;
}

/// Whether the body part of the article holds new text: a line with text that does not quote.
bool hasNewText(std::string_view article)
{
    bool inHeader = true;
    while (!article.empty()) {
        std::string_view line = takeLine(article);
        if (inHeader) {
            inHeader = !line.empty();
            continue;
        }
        if (!trimmed(line).empty() && !line.starts_with('>'))
            return true;
    }
    return false;
}

bool isJapaneseDisplay()
{
    std::string_view name = UCMIMEName(setting::character_set);
    return equalsNoCase(name, "euc-jp") || equalsNoCase(name, "shift_jis");
}

} // namespace

/// The newsgroups and the reference of a posting address's text: the reference bracketed, dropped unless it holds an
/// '@' after its first character followed by a letter or digit; control characters in either as '?'.
std::pair<std::string, std::string> ZBNewsPostTargets(std::string_view newsgroups)
{
    std::string groups(newsgroups), reference;
    if (size_t ref = groups.find(";ref="); ref != std::string::npos) {
        std::string id(std::string_view(groups).substr(ref + 5));
        groups.resize(ref);
        if (!id.starts_with('<'))
            id = "<" + id + ">";
        id = mail_address_sanitize(id);
        size_t at = id.find('@', 1);
        if (at != std::string::npos && at + 1 < id.size() && isAsciiAlnum(static_cast<unsigned char>(id[at + 1])))
            reference = id;
    }
    groups = mail_address_sanitize(groups);
    return {groups, reference};
}

namespace {

/// The article file being composed, and the second file of the JIS conversion; both go when the composition ends,
/// except the one that is the result.
struct ArticleFiles {
    std::string path, jisPath;
    std::FILE *file = nullptr;
    std::FILE *jisFile = nullptr;
    std::optional<std::string> result;

    std::optional<std::string> finish()
    {
        // The streams belong to the registry of temporary files, which closes them.
        if (file)
            ZBCloseTempFP(std::exchange(file, nullptr));
        if (jisFile)
            ZBCloseTempFP(std::exchange(jisFile, nullptr));
        std::signal(SIGINT, ZBInterruptHandler);
        ZBNewsInterrupt = false;
        if (!setting::ZBDumpMode)
            ZBScrolling(false);
        if (!result || *result != path)
            ZBRemoveTemp(path);
        if (!jisPath.empty() && (!result || *result != jisPath))
            ZBRemoveTemp(jisPath);
        return result;
    }
};

/// The From, Subject and Organization lines edited by the user, and the lines that follow them; false when cancelled.
bool writeHeaderLines(std::FILE *file, const std::string &groups, const std::string &reference, bool followup)
{
    ZBComposeText(_("\n\n Please provide your mail address for the From: header\n"));
    std::string from = "From: " + std::string(setting::personal_mail_address.view().substr(0, 1016));
    if (!editLine(from))
        return false;
    std::fprintf(file, "%s\n", from.c_str());

    ZBComposeText(_("\n\n Please provide or edit the Subject: header\n"));
    std::string subject = "Subject: ";
    if (followup && ZBHistory().top > 0 && ZBCurrentAnchor()) {
        std::string_view title = trimmed(HTAnchor_title(ZBCurrentAnchor()));
        if (!title.empty()) {
            if (!startsWithNoCase(title, "Re:"))
                subject += "Re: ";
            subject += title;
        }
    }
    if (!editLine(subject))
        return false;
    std::fprintf(file, "%s\n", subject.c_str());

    std::string organizationLine = "Organization: " + organization();
    ZBComposeText(_("\n\n Please provide or edit the Organization: header\n"));
    if (!editLine(organizationLine))
        return false;
    std::fprintf(file, "%s\n", organizationLine.c_str());
    if (!reference.empty())
        std::fprintf(file, "References: %s\n", reference.c_str());
    std::fprintf(file, "Newsgroups: %s\nSummary: \nKeywords: \n\n", groups.c_str());
    return true;
}

/// The body typed line by line up to a line holding only "."; false when it holds no text.
bool typeBody(std::FILE *file)
{
    ZBComposeText(_("\n\n Please enter your message below."));
    ZBComposeText(_("\n When you are done, press enter and put a single period (.)"));
    ZBComposeText(_("\n on a line and press enter again."));
    ZBComposeText("\n\n");
    bool anyText = false;
    for (;;) {
        std::string line;
        if (setting::ZBDumpMode || editInPlace(line, 1024) < 0 || ZBNewsInterrupt || line == ".") {
            std::fputs("\n", file);
            break;
        }
        anyText = anyText || !trimmed(line).empty();
        std::fprintf(file, "%s\n", line.c_str());
        ZBComposeText("\n");
    }
    if (!anyText)
        ZBShowAlert(_("Message has no original text!"));
    return anyText;
}

enum class EditedBody { Refused, ToConfirm, Confirmed };

/// The body in the user's editor, starting from the quoted article for a follow-up. An article without new text is
/// refused unless the user still wants it posted.
EditedBody editBody(ArticleFiles &article, bool followup)
{
    if (followup && ZBHistory().top > 0 && ZBCurrentText()) {
        bool include = ZBNewsInterrupt ? (ZBShowInfo(_("Do you wish to include the original message?")), false)
                                       : ZBConfirm(_("Do you wish to include the original message?"));
        if (include)
            HText_printToFile(ZBCurrentText(), article.file, true, true);
    }
    ZBCloseTempFP(std::exchange(article.file, nullptr));
    if (!ZBNewsInterrupt) {
        ZBShowProgress(_("Spawning your selected editor to edit news message"));
        ExtEditForm(article.path, "", nullptr);
    }
    std::ifstream back(article.path);
    if (!back) {
        ZBShowAlert(_("Message has no original text!"));
        return EditedBody::Refused;
    }
    std::stringstream text;
    text << back.rdbuf();
    EditedBody outcome = EditedBody::ToConfirm;
    if (!hasNewText(text.str())) {
        ZBShowAlert(_("Message has no original text!"));
        if (trimmed(text.str()).empty() ||
            ZBConfirmWithDefault(_("Post this message?"), ZBDefaultAnswer::No) != ZBAnswer::Yes)
            return EditedBody::Refused;
        outcome = EditedBody::Confirmed;
    }
    article.file = ZBReopenTemp(article.path);
    return article.file ? outcome : EditedBody::Refused;
}

void appendSignature(std::FILE *file)
{
    std::optional<std::string> signature = ZBSignature();
    if (!signature)
        return;
    std::string question = HTSprintf(_("Append '%s'?"), setting::zorbel_sig_file.view());
    // After an interrupt the question is only shown, and the signature left out.
    if (ZBNewsInterrupt) {
        ZBShowInfo(question);
        return;
    }
    if (ZBConfirm(question))
        std::fputs(signature->c_str(), file);
}

} // namespace

std::optional<std::string> ZBNewsPost(std::string_view newsgroups, bool followup, LoadRequest &request)
{
    if (newsgroups.empty() || restriction::news_post)
        return std::nullopt;
    ArticleFiles article;
    article.file = ZBOpenTemp(article.path, ".html", "w");
    if (!article.file) {
        ZBShowAlert(_("Can't open temporary file!"));
        return std::nullopt;
    }
    bool japanese = isJapaneseDisplay();
    if (japanese && !(article.jisFile = ZBOpenTemp(article.jisPath, ".html", "w"))) {
        ZBShowAlert(_("Can't open temporary file!"));
        return article.finish();
    }

    auto [groups, reference] = ZBNewsPostTargets(newsgroups);
    if (groups.empty())
        return article.finish();
    ZBNewsInterrupt = false;
    std::signal(SIGINT, ZBNewsSigint);
    if (!setting::ZBDumpMode) {
        ZBClearScreen();
        ZBMove(2, 0);
        ZBScrolling(true);
    }
    ZBComposeText(_("You will be posting to:"));
    ZBComposeText("\n\t" + groups + "\n");
    if (!writeHeaderLines(article.file, groups, reference, followup))
        return article.finish();

    bool useEditor = !restriction::editor && !setting::editor.empty();
    bool confirmed = false;
    if (!useEditor) {
        if (!typeBody(article.file))
            return article.finish();
    } else {
        EditedBody edited = editBody(article, followup);
        if (edited == EditedBody::Refused)
            return article.finish();
        confirmed = edited == EditedBody::Confirmed;
    }
    if (!confirmed && !ZBConfirm(_("Post this message?"))) {
        if (!setting::ZBDumpMode)
            ZBClearScreen();
        return article.finish();
    }
    appendSignature(article.file);
    ZBCloseTempFP(std::exchange(article.file, nullptr));
    if (!setting::ZBDumpMode)
        ZBClearScreen();
    if (japanese) {
        std::ifstream text(article.path);
        std::string line;
        while (std::getline(text, line))
            std::fprintf(article.jisFile, "%s\n", HTStrToJIS(line).c_str());
        ZBCloseTempFP(std::exchange(article.jisFile, nullptr));
        article.result = article.jisPath;
    } else {
        article.result = article.path;
    }
    // The group listing the posting started from is read again, to show the new article.
    if (!followup)
        request.force_reload = true;
    ZBShowProgress(_("Posting to newsgroup(s)..."));
    return article.finish();
}

void ZBKeepUnsentArticle(std::string_view article)
{
    // Outside the temporary directory, which goes at exit.
    static constexpr std::string_view unsentFile = "dead.article";
    if (ZBKeepUnsent(unsentFile, article))
        ZBShowAlert(HTSprintf(_("Your article is kept in ~/%s"), unsentFile));
    else
        ZBShowAlert(_("Your article could not be kept"));
}
