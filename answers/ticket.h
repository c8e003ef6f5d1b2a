#pragma once

#include "draw.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class DrawHistory;

// One draw that shares three or more numbers with the ticket.
struct TicketHit {
    int archiveIndex = 0; // 0 is the first draw
    int matches = 0; // 3..5
    int drawNumber = 0; // the game's own number of the draw, as the history file's draw column
    std::string date; // YYYY-MM-DD
};

// How a ticket of five numbers would have done in every draw of the history.
struct TicketResult {
    Draw numbers; // the ticket, ascending
    std::int16_t totalDraws = 0;
    // [k]: the draws that share exactly k = 0..5 numbers with the ticket.
    std::array<int, 6> matchCounts {};
    // [k]: what chance alone gives, totalDraws x C(5, k) x C(30, 5 - k) / C(35, 5).
    std::array<double, 6> expectedCounts {};
    std::vector<TicketHit> draws3OrMore; // oldest first
};

// The ways a fair draw shares exactly k = 0..5 numbers with a given ticket, out of the
// C(35, 5) = 324632 draws there are: C(5, k) x C(30, 5 - k).
inline constexpr std::array<int, 6> matchWays { 142506, 137025, 40600, 4350, 150, 1 };
inline constexpr int possibleDraws = 324632;

// How many numbers two draws share.
int SharedNumbers(const Draw& a, const Draw& b);

// The ticket `ticket` (five distinct numbers 1..35, in any order) against every draw. Pure.
TicketResult AnalyzeTicket(const DrawHistory& history, const Draw& ticket);
