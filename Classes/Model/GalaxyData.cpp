/*
 * Picks article paths; an optional holding an empty string still beats the default.
 */
#include "Model/GalaxyData.h"

std::string GalaxyData::getArticleFile() const {
    return articleFile ? *articleFile : "Articles/articles-" + std::to_string(number);
}

std::string GalaxyData::getArticleIconDir() const { return articleIconDir ? *articleIconDir : "img/collections"; }
