// Figures of simulated plays: quartiles by linear interpolation between the sorted scores, CSV in and out.
#include "host/StageReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Expects scores in ascending order and a q from 0 to 1. For 10, 20, 30, 40 and q 0.25, the
// position is 0.25 * 3 = 0.75, so the result lies three quarters of the way from 10 to 20: 17.5.
double quantile(const std::vector<int>& sorted, double q)
{
    // Without this, size() - 1 would wrap around, since the size is unsigned.
    if (sorted.empty()) {
        return 0;
    }
    double at = q * double(sorted.size() - 1);
    size_t low = static_cast<size_t>(std::floor(at));
    // With a single score, or q at 1, low is already the last index, so high must stay on it.
    size_t high = std::min(low + 1, sorted.size() - 1);
    double frac = at - double(low);
    return sorted[low] + (sorted[high] - sorted[low]) * frac;
}

} // namespace

// One pass gathers the sums and counters, then the scores are sorted for the quartiles. Unfinished
// plays count in the plays, the means and the quartiles like the others.
StageReport StageReport::of(int stage, const std::vector<PlayResult>& results, int minScore, int middleScore,
                            int maxScore)
{
    StageReport r;
    r.stage = stage;
    r.plays = static_cast<int>(results.size());
    std::vector<int> scores;
    double scoreSum = 0;
    double movesSum = 0;
    for (const PlayResult& p : results) {
        scores.push_back(p.score);
        scoreSum += p.score;
        movesSum += p.movesUsed;
        r.clears += p.cleared;
        // The thresholds are tested separately and regardless of `cleared`, so one play can raise
        // several of these counters.
        r.reachedMin += p.score >= minScore;
        r.reachedMiddle += p.score >= middleScore;
        r.reachedMax += p.score >= maxScore;
        r.shuffles += p.shuffles;
        r.overNoMove += p.over == PlayResult::Over::NoMove;
        r.overTimeUp += p.over == PlayResult::Over::TimeUp;
        r.overNoPossibleMove += p.over == PlayResult::Over::NoPossibleMove;
        r.unfinished += p.over == PlayResult::Over::Unfinished;
    }
    std::sort(scores.begin(), scores.end());
    // Without plays the means keep their 0 instead of dividing by zero.
    if (r.plays > 0) {
        r.meanScore = scoreSum / r.plays;
        r.meanMovesUsed = movesSum / r.plays;
    }
    r.q1Score = quantile(scores, 0.25);
    r.medianScore = quantile(scores, 0.5);
    r.q3Score = quantile(scores, 0.75);
    return r;
}

const char* StageReport::csvHeader()
{
    // The column order is shared with csvRow and parseCsvRow, which reads by position; change all
    // three together.
    return "stage,plays,clears,pass_rate,mean_score,q1_score,median_score,q3_score,mean_moves_used,reached_min,"
           "reached_middle,reached_max,shuffles,over_no_move,over_time_up,over_no_possible_move";
}

std::string StageReport::csvRow() const
{
    char line[512];
    // Rounding happens here, so a report read back holds a mean of 1234.56 as 1234.6.
    std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%.1f,%.1f,%.1f,%.1f,%.2f,%d,%d,%d,%d,%d,%d,%d", stage, plays,
                  clears, passRate(), meanScore, q1Score, medianScore, q3Score, meanMovesUsed, reachedMin,
                  reachedMiddle, reachedMax, shuffles, overNoMove, overTimeUp, overNoPossibleMove);
    return line;
}

// The header line also has 16 fields, but is turned down because "stage" is not a number.
std::optional<StageReport> StageReport::parseCsvRow(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        fields.push_back(field);
    }
    if (fields.size() != 16) {
        return std::nullopt;
    }
    std::vector<double> v;
    for (const std::string& f : fields) {
        char* end = nullptr;
        double d = std::strtod(f.c_str(), &end);
        // On an empty field strtod stops at the terminator too, so only the separate test keeps it
        // from passing as 0.
        if (f.empty() || *end != '\0') {
            return std::nullopt;
        }
        v.push_back(d);
    }
    StageReport r;
    auto i = [&](size_t k) { return static_cast<int>(v[k]); };
    r.stage = i(0);
    r.plays = i(1);
    r.clears = i(2);
    // v[3], the pass rate, is skipped because passRate() works it out from clears and plays.
    // `unfinished` has no column and stays 0.
    r.meanScore = v[4];
    r.q1Score = v[5];
    r.medianScore = v[6];
    r.q3Score = v[7];
    r.meanMovesUsed = v[8];
    r.reachedMin = i(9);
    r.reachedMiddle = i(10);
    r.reachedMax = i(11);
    r.shuffles = i(12);
    r.overNoMove = i(13);
    r.overTimeUp = i(14);
    r.overNoPossibleMove = i(15);
    return r;
}

bool StageReport::writeCsv(const std::string& path, const std::vector<StageReport>& reports)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << csvHeader() << "\n";
    for (const StageReport& r : reports) {
        out << r.csvRow() << "\n";
    }
    // Flushed before the stream is tested, so a failure to write out buffered rows still shows in
    // the result; a failed open shows there as well.
    out.flush();
    return static_cast<bool>(out);
}

void StageReport::printTable(std::FILE* out, const std::vector<StageReport>& reports)
{
    std::fprintf(out, "%5s %6s %6s %6s %8s %8s %8s %8s %6s %6s %6s %6s %6s %6s %6s %6s\n", "stage", "plays", "clears",
                 "pass", "mean", "q1", "median", "q3", "moves", "min", "middle", "max", "shuffl", "nomove", "timeup",
                 "stuck");
    for (const StageReport& r : reports) {
        std::fprintf(out, "%5d %6d %6d %5.1f%% %8.0f %8.0f %8.0f %8.0f %6.1f %6d %6d %6d %6d %6d %6d %6d", r.stage,
                     r.plays, r.clears, 100 * r.passRate(), r.meanScore, r.q1Score, r.medianScore, r.q3Score,
                     r.meanMovesUsed, r.reachedMin, r.reachedMiddle, r.reachedMax, r.shuffles, r.overNoMove,
                     r.overTimeUp, r.overNoPossibleMove);
        // The row above ends without a newline so that this note can join it.
        if (r.unfinished > 0) {
            std::fprintf(out, "  (%d unfinished)", r.unfinished);
        }
        std::fprintf(out, "\n");
    }
}
