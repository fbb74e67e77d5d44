// make_site FOLDER NAME PAGES PRODUCTS PICTURES SEED: writes a generated site
// for the benchmarks and prints the path of its index file.
#include "bench/SiteGenerator.h"

#include <QCoreApplication>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: make_site FOLDER NAME PAGES PRODUCTS PICTURES SEED" << std::endl;
        return 64;
    }
    QCoreApplication app(argc, argv);
    CSiteGenerator::Shape shape;
    shape.pages = std::atoi(argv[3]);
    shape.products = std::atoi(argv[4]);
    shape.pictures = std::atoi(argv[5]);
    shape.seed = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
    try {
        std::cout << CSiteGenerator(shape).Write(argv[1], argv[2]) << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 2;
    }
    return 0;
}
