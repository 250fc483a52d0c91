// heat-trace's default decimal separator against the window's: for every
// locale name Qt's data knows (each language alone, with each territory, with
// each of its scripts), and for names as they come from the environment, the
// separator read from the name alone is the one Qt gives for that name.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>
#include <QString>

#include <cctype>
#include <string>
#include <vector>

#include "tools/LocaleSeparator.h"

namespace {

// The reference answer, taken from a QLocale built on the same name. toStdString gives UTF-8, so a
// separator outside ASCII, such as the one for ar_EG, is compared as a byte string and not as one
// char.
std::string qtSeparator(const QString &name)
{
    const QString point = QLocale(name).decimalPoint();
    // An empty decimal point counts as a full stop, so Qt's side of the comparison is never an
    // empty string.
    return point.isEmpty() ? "." : point.toStdString();
}

// Gathers the mismatches of the whole sweep for one assertion at the end, since an EXPECT for each
// name could flood the log when a single rule is wrong.
class Disagreements {
public:
    void check(const QString &name)
    {
        ++m_checked;
        const std::string ours = localenames::decimalSeparator(name.toStdString());
        const std::string qts = qtSeparator(name);
        // Only the first 20 mismatches are kept as text while m_count goes on: 50 mismatches give
        // a count of 50 and 20 samples.
        if (ours != qts && m_found.size() < 20)
            m_found.push_back(name.toStdString() + ": " + ours + " where Qt gives " + qts);
        if (ours != qts)
            ++m_count;
    }
    void expectNone() const
    {
        EXPECT_EQ(m_count, 0) << "of " << m_checked << " names, for example\n"
                              << testing::PrintToString(m_found);
    }

private:
    std::vector<std::string> m_found;
    int m_count = 0;
    int m_checked = 0;
};

QStringList territoryCodes()
{
    QStringList codes;
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t)
        if (const QString code = QLocale::territoryToCode(QLocale::Territory(t)); !code.isEmpty())
            codes << code;
    return codes;
}

TEST(LocaleSeparator, AgreesWithQtForEveryLanguageTerritoryAndScript)
{
    const QStringList territories = territoryCodes();
    Disagreements disagreements;
    // Starting after C leaves out AnyLanguage and C itself; "C" has its own row in kNames.
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        const QString code = QLocale::languageToCode(language);
        if (code.isEmpty())
            continue;
        disagreements.check(code);
        for (const QString &territory : territories)
            disagreements.check(code + '_' + territory);
        // matchingLocales can give a language once for each territory, with the same script again
        // and again; the set keeps one of each.
        QSet<QString> scripts;
        for (const QLocale &locale : QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory))
            scripts.insert(QLocale::scriptToCode(locale.script()));
        scripts.insert(QStringLiteral("Latn"));  // a script some languages are not written in
        for (const QString &script : scripts) {
            disagreements.check(code + '_' + script);
            for (const QString &territory : territories)
                disagreements.check(code + '_' + script + '_' + territory);
        }
        // The three-letter codes must lead to the same language as the short one. The _CH form
        // shows that the territory still counts after an alias: German alone has a comma, but a
        // full stop in CH.
        for (const auto type : {QLocale::ISO639Part2B, QLocale::ISO639Part2T, QLocale::ISO639Part3})
            if (const QString alias = QLocale::languageToCode(language, type); !alias.isEmpty()) {
                disagreements.check(alias);
                disagreements.check(alias + QStringLiteral("_CH"));
            }
    }
    disagreements.expectNone();
}

struct NameCase {
    const char *name;
    const char *separator;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << '"' << c.name << '"';
}

class LocaleName : public testing::TestWithParam<NameCase> {};

TEST_P(LocaleName, GivesTheSeparatorQtGives)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(localenames::decimalSeparator(c.name), c.separator);
    // The row is held against Qt too, so a failure here alone points at the table or Qt's data and
    // not at decimalSeparator.
    EXPECT_EQ(qtSeparator(QString::fromUtf8(c.name)), c.separator) << "Qt reads the name otherwise";
}

// Names as the environment spells them: codesets, modifiers, case, hyphens.
const NameCase kNames[] = {
    {"", "."},
    {"C", "."},
    {"POSIX", "."},
    {"C.UTF-8", "."},
    {"cs_CZ.UTF-8", ","},
    {"cs_CZ.utf8", ","},
    {"cs_CZ", ","},
    {"cs", ","},
    {"cs_CZ.ISO-8859-2", ","},
    {"cs_CZ@euro", ","},
    {"ces_CZ", ","},
    {"en_US.UTF-8", "."},
    {"en_GB.UTF-8", "."},
    {"en", "."},
    {"en_ZA.UTF-8", ","},
    {"de_DE.UTF-8", ","},
    {"de_AT", ","},
    {"de_CH.UTF-8", "."},
    {"de-CH", "."},
    {"DE_ch", "."},
    {"sk_SK.UTF-8", ","},
    {"fr_FR.UTF-8", ","},
    {"fr_CA.UTF-8", ","},
    {"fr_CH.UTF-8", ","},
    {"ru_RU.UTF-8", ","},
    {"pl_PL.UTF-8", ","},
    {"ja_JP.UTF-8", "."},
    {"zh_CN.UTF-8", "."},
    {"es_MX.UTF-8", "."},
    {"es_ES.UTF-8", ","},
    {"pt_BR.UTF-8", ","},
    {"ar_EG.UTF-8", "٫"},
    {"ar_MA.UTF-8", ","},
    {"fa_IR.UTF-8", "٫"},
    {"sr_RS@latin", ","},
    {"sr_Latn_RS", ","},
    {"ca_ES@valencia", ","},
    {"xx_YY.UTF-8", "."},
    {"de_XX", ","},
    {"de_Xyzw_CH", ","},
    {"cs CZ", "."},  // not a name: a space ends no part
    {"_CZ", "."},
    {"c", "."},
};

// GoogleTest needs unique names made of letters, digits and underscores. The index keeps apart
// rows that become alike, such as "cs_CZ" and "cs CZ", and the empty name still gets one: "0_".
std::string rowName(const testing::TestParamInfo<NameCase> &info)
{
    std::string name = std::to_string(info.index) + "_";
    // isalnum is undefined for a negative char, hence the cast.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Names, LocaleName, testing::ValuesIn(kNames), rowName);

} // namespace
