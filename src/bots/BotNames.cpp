/*
 * Holds four fixed word lists as functions, each returning a fresh vector by value. The caller
 * owns its copy and can add or remove words without affecting other callers. Because they are
 * functions and not global vectors, they can be called at any time, even while other globals are
 * being initialised.
 */
#include "bots/BotNames.h"

namespace sky::botnames {

// No name occurs twice here, so an even draw favours none of them. Repeating an entry would raise
// its share.
std::vector<std::string> DefaultFirstNames() {
    return {"Alex",   "Brian",  "Chris",  "David",   "Eric",    "Frank",  "George",   "Henry",  "Ian",   "Jack",
            "Kevin",  "Luke",   "Mike",   "Nick",    "Oliver",  "Peter",  "Quinn",    "Ryan",   "Steve", "Tom",
            "William", "Zack",  "Adam",   "Brandon", "Charlie", "Daniel", "Edward",   "Felix",  "Greg",  "Chen",
            "Lee",    "Wang",   "Kim",    "Park",    "Jin",     "Kai",    "Feng",     "Wei",    "Ming",  "Ivan",
            "Igor",   "Dmitry", "Sergei", "Mikhail", "Boris",   "Vladimir", "Andrei", "Pavel",  "Anna",  "Emma",
            "Sofia",  "Maria",  "Kate",   "Laura",   "Nina",    "Diana",  "Julia"};
}

// Some entries, such as "Lee", "Wang", "Kim", "Park" and "Chen", are also first names, so a name
// joined from both lists can come out as "Lee Lee".
std::vector<std::string> DefaultLastNames() {
    return {"Smith",   "Johnson", "Williams", "Brown",  "Jones",    "Garcia",  "Miller",  "Davis",  "Wilson",
            "Anderson", "Taylor", "Moore",    "Jackson", "Martin",  "Lee",     "Thompson", "White", "Harris",
            "Wang",    "Li",      "Zhang",    "Liu",    "Chen",     "Yang",    "Kim",     "Park",   "Choi",
            "Wu",      "Ivanov",  "Petrov",   "Sidorov", "Smirnov", "Kuznetsov", "Popov", "Sokolov", "Lebedev",
            "Gaming",  "Pro",     "Stream",   "Live",   "Team",     "Clan",    "Squad",   "Elite"};
}

// "Pro" and "Elite" are last names as well; code that joins the lists must accept a repeated word.
std::vector<std::string> DefaultNicknameParts() {
    return {"Pro",    "Noob",  "Elite",  "Master",  "Legend", "Ghost", "Sniper", "Warrior", "Knight", "Ninja",
            "Dragon", "Phoenix", "Shadow", "Demon", "Angel",  "Beast", "Hunter", "Killer",  "Assassin", "Hero",
            "Dark",   "Evil",  "Holy",   "Wild",    "Crazy",  "Silent", "Deadly", "Epic",   "Magic",  "Toxic",
            "Quick",  "Swift", "Brave",  "Royal",   "Storm",  "Thunder", "Flame", "Frost",  "Steel",  "Iron"};
}

// "0", "00" and "000" are separate entries, as are "1" and "01"; turning them into numbers would
// merge them.
std::vector<std::string> DefaultCoolNumbers() {
    return {"777", "999", "666", "007", "123", "321",  "555",  "333",  "111",  "000", "99", "88", "77", "69",
            "13",  "00",  "01",  "02",  "03",  "04",   "05",   "1337", "420",  "2014", "2011", "2016", "2002",
            "2010", "100", "500", "1",  "2",   "3",    "4",    "5",    "6",    "7",    "8",   "9",  "0"};
}

}  // namespace sky::botnames
