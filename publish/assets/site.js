// Placeholder: the basket script of every published site.
