// Reading and writing the movie crawl texts.
#include "tools/dbgen/MovieText.h"

#include <sstream>

namespace {

// std::getline leaves the '\r' of a Windows line end in place, so it is cut here together with
// trailing blanks. A line of blanks only becomes empty, while leading blanks stay part of the
// text.
std::string withoutLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// "[n]" with a positive number gives n; anything else 0.
int movieHeader(const std::string& line)
{
    // The length test comes first because front() and back() must not be called on an empty
    // string.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']')
        return 0;
    int n = 0;
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        // Builds the number digit by digit: "[12]" gives 1, then 1 * 10 + 2 = 12.
        n = n * 10 + (line[i] - '0');
    }
    return n;
}

} // namespace

// Pass in an empty map, since a movie already in it counts as given twice. After a failure the map
// still holds the lines read so far.
bool parseMovieSource(const std::string& source, MovieTexts& movies, std::string& error)
{
    std::istringstream in(source);
    std::string line;
    int movie = 0;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        line = withoutLineEnd(line);
        if (line.empty() || line[0] == '#')
            continue;
        // A bracketed line that is no valid header, such as "[a]" or "[0]", gives 0 and is handled
        // as crawl text.
        if (int n = movieHeader(line)) {
            if (movies.count(n)) {
                error = "line " + std::to_string(lineNo) + ": movie " + std::to_string(n) + " given twice";
                return false;
            }
            movie = n;
            // Creates the entry at once, so a repeated header is caught even if the first had no
            // lines under it.
            movies[n];
            continue;
        }
        if (movie == 0) {
            error = "line " + std::to_string(lineNo) + ": text before the first [n] header";
            return false;
        }
        movies[movie].push_back(line == "-" ? std::string() : line);
    }
    return true;
}

// The map is sorted, so movies come out in ascending number whatever their order in the source. A
// movie without lines leaves no trace in the output.
std::string formatMovieTexts(const MovieTexts& movies)
{
    std::string out;
    for (const auto& [movie, lines] : movies)
        for (const std::string& text : lines)
            out += std::to_string(movie) + "\t" + text + "\n";
    return out;
}

bool parseMovieTexts(const std::string& text, MovieTexts& movies)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        // A line needs at least one digit before its first tab. Later tabs belong to the text.
        if (tab == 0 || tab == std::string::npos)
            return false;
        int movie = 0;
        for (size_t i = 0; i < tab; ++i) {
            if (line[i] < '0' || line[i] > '9')
                return false;
            movie = movie * 10 + (line[i] - '0');
        }
        // For a spacer such as "3<TAB>", tab is 1 and substr(2) starts exactly at the end, which
        // is allowed and gives an empty text.
        movies[movie].push_back(line.substr(tab + 1));
    }
    return true;
}
