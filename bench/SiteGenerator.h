#pragma once

#include <cstdint>
#include <random>
#include <string>

// Writes a realistic site folder, byte for byte as the program saves one, for
// the benchmarks: pages of the text and picture styles with a few paragraphs
// each, a catalogue page, a basket page, the banner, the navigation-bar file
// and the index file. The same shape and seed always give the same files.
class CSiteGenerator {
public:
    struct Shape {
        int pages = 10;   // text and picture pages, "home" first
        int products = 0; // in the catalogue
        int pictures = 8; // distinct small JPEGs the pages and products use
        std::uint32_t seed = 1;
    };

    explicit CSiteGenerator(const Shape& shape) : shape_(shape), random_(shape.seed) {}

    // Writes the site "name" into folder (created when missing) and answers
    // the path of its index file; throws std::runtime_error when a file
    // cannot be written. Needs a QCoreApplication for the JPEG writer.
    std::string Write(const std::string& folder, const std::string& name);

private:
    std::string Words(int count);
    std::string Paragraphs(int count);
    std::string Picture();
    std::string TextPage(int index, const std::string& name, const std::string& title);
    std::string CataloguePage();
    std::string BasketPage(const std::string& siteName);
    std::string Catalogue();
    void WritePictures(const std::string& folder);

    Shape shape_;
    std::mt19937 random_;
};
