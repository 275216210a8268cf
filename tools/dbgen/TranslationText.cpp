// Reading the content's translation files.
#include "tools/dbgen/TranslationText.h"

#include <sstream>

bool parseTranslations(const std::string& source, TranslationTexts& out, std::string& error)
{
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string where = "line " + std::to_string(lineNo) + ": ";
        size_t tab = line.find('\t');
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
            error = where + "needs the Chinese, one tab and the translation";
            return false;
        }
        std::string chinese = line.substr(0, tab);
        std::string translation = line.substr(tab + 1);
        if (chinese.empty() || translation.empty()) {
            error = where + "the Chinese and the translation must both be given";
            return false;
        }
        if (!out.emplace(chinese, translation).second) {
            error = where + "'" + chinese + "' is translated twice";
            return false;
        }
    }
    return true;
}
