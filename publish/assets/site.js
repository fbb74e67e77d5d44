// The basket of a published shop site: kept in the visitor's browser, one
// storage entry per site, holding only order codes and quantities, and beside
// it the customer's details. Names and prices always come from the page, so a
// stored value can never change them, nor what is sent to PayPal.
(function () {
  "use strict";

  var MAX_QUANTITY = 999;
  var MAX_DETAIL = 500;

  // The customer's details: where each is typed, and its words in the order.
  var CUSTOMER_FIELDS = [
    { key: "name", selector: ".customer-name", label: "Name" },
    { key: "address", selector: ".customer-address", label: "Delivery address" },
    { key: "email", selector: ".customer-email", label: "E-mail" },
    { key: "phone", selector: ".customer-phone", label: "Telephone" }
  ];

  // Used when the browser refuses storage (some private modes, blocked cookies),
  // so the basket still works within the page.
  var memory = Object.create(null);

  function siteName() {
    return document.body.dataset.site || "";
  }

  function storageKey() {
    return "webloom-basket:" + siteName();
  }

  function customerKey() {
    return "webloom-customer:" + siteName();
  }

  function browserStorage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  // Whatever is stored (an older page, another program, a hand edit) is read
  // defensively: only code -> whole quantity of at least one survives. A map
  // without prototype, so a code like "__proto__" is just a code.
  function cleanBasket(value) {
    var basket = Object.create(null);
    if (!value || typeof value !== "object" || Array.isArray(value)) {
      return basket;
    }
    Object.keys(value).forEach(function (code) {
      var quantity = value[code];
      if (Number.isInteger(quantity) && quantity >= 1) {
        basket[code] = Math.min(quantity, MAX_QUANTITY);
      }
    });
    return basket;
  }

  // Only the four details, each as text of a sensible length.
  function cleanCustomer(value) {
    var customer = {};
    CUSTOMER_FIELDS.forEach(function (field) {
      var text = value && typeof value === "object" ? value[field.key] : "";
      customer[field.key] = typeof text === "string" ? text.slice(0, MAX_DETAIL) : "";
    });
    return customer;
  }

  function readStored(key) {
    var storage = browserStorage();
    if (!storage) {
      return memory[key];
    }
    try {
      return JSON.parse(storage.getItem(key));
    } catch (e) {
      return null;
    }
  }

  function writeStored(key, value) {
    memory[key] = value;
    var storage = browserStorage();
    if (!storage) {
      return;
    }
    try {
      storage.setItem(key, JSON.stringify(value));
    } catch (e) {
      // Full or refused: the memory copy carries on for this page.
    }
  }

  function readBasket() {
    return cleanBasket(readStored(storageKey()));
  }

  function writeBasket(basket) {
    writeStored(storageKey(), basket);
  }

  function readCustomer() {
    return cleanCustomer(readStored(customerKey()));
  }

  function writeCustomer(customer) {
    writeStored(customerKey(), customer);
  }

  // Items, not lines: two pots and a cup are three. Where the page knows the
  // catalogue, codes it does not hold are not counted.
  function itemCount(basket, known) {
    return Object.keys(basket).reduce(function (sum, code) {
      return !known || known[code] ? sum + basket[code] : sum;
    }, 0);
  }

  function itemsText(count) {
    return count + (count === 1 ? " item" : " items");
  }

  // A typed quantity: digits only, kept within 1..999; anything else is null.
  function parseQuantity(text) {
    var digits = String(text).trim();
    if (!/^[0-9]+$/.test(digits)) {
      return null;
    }
    return Math.min(Math.max(parseInt(digits, 10), 1), MAX_QUANTITY);
  }

  // "9.99" from 999, as PayPal takes amounts.
  function decimalPounds(pence) {
    var rest = pence % 100;
    return Math.floor(pence / 100) + "." + (rest < 10 ? "0" : "") + rest;
  }

  function formatPence(pence) {
    return "\u00a3" + decimalPounds(pence);
  }

  function lineTotal(line) {
    return line.price * line.quantity;
  }

  function basketTotal(lines) {
    return lines.reduce(function (sum, line) {
      return sum + lineTotal(line);
    }, 0);
  }

  function addressLines(address) {
    return address
      .split(/\r\n|\r|\n/)
      .map(function (line) {
        return line.trim();
      })
      .filter(function (line) {
        return line !== "";
      });
  }

  // The one place the order's wording is made: shown, copied, printed, mailed.
  function orderText(company, lines, postage, customer, lineEnd) {
    var text = ["Order for " + company, ""];
    lines.forEach(function (line) {
      text.push(
        line.code + ", " + line.name + ", " + line.quantity + " x " +
          formatPence(line.price) + " = " + formatPence(lineTotal(line))
      );
    });
    text.push("");
    if (postage) {
      text.push("Delivery: " + formatPence(postage));
    }
    text.push("Total: " + formatPence(basketTotal(lines) + postage));
    var details = [];
    CUSTOMER_FIELDS.forEach(function (field) {
      var value = customer[field.key].trim();
      if (field.key === "address") {
        var address = addressLines(value);
        if (address.length) {
          details.push(field.label + ":");
          details = details.concat(address);
        }
      } else if (value) {
        details.push(field.label + ": " + value.replace(/\s+/g, " "));
      }
    });
    if (details.length) {
      text.push("");
      text = text.concat(details);
    }
    return text.join(lineEnd);
  }

  // Anything else could add headers or another address to the mail.
  function isPlainAddress(recipient) {
    return /^[^\s@?&#/:"]+@[^\s@?&#/:"]+$/.test(recipient);
  }

  function mailtoHref(recipient, company, text) {
    return (
      "mailto:" + recipient +
      "?subject=" + encodeURIComponent("Order for " + company) +
      "&body=" + encodeURIComponent(text)
    );
  }

  // The catalogue as the basket page carries it; malformed entries are skipped.
  function readProducts(section) {
    var data = section.querySelector("script.basket-products");
    var list;
    try {
      list = JSON.parse(data ? data.textContent : "[]");
    } catch (e) {
      return [];
    }
    if (!Array.isArray(list)) {
      return [];
    }
    var seen = Object.create(null);
    return list.filter(function (p) {
      var valid =
        p && typeof p.code === "string" && p.code !== "" && !seen[p.code] &&
        typeof p.name === "string" && Number.isInteger(p.price) && p.price >= 0;
      if (valid) {
        seen[p.code] = true;
      }
      return valid;
    });
  }

  function cataloguedCodes(section) {
    var known = Object.create(null);
    Array.prototype.forEach.call(section.querySelectorAll(".product[data-code]"), function (card) {
      known[card.dataset.code] = true;
    });
    return known;
  }

  // changed: what else on the page shows the basket (the navigation's count).
  function setUpCatalogue(section, changed) {
    var cards = Array.prototype.slice.call(section.querySelectorAll(".product[data-code]"));
    var known = cataloguedCodes(section);

    // The card's own count, and the way to the basket with all the items in it.
    function showCount(card, quantity, items) {
      var added = card.querySelector(".added");
      if (added) {
        added.textContent = quantity ? "In your basket: " + quantity : "";
      }
      var onward = card.querySelector(".to-basket");
      var link = onward && onward.querySelector("a");
      if (link) {
        onward.hidden = !quantity;
        link.textContent = "Go to your basket (" + itemsText(items) + ")";
      }
    }

    function refresh() {
      var basket = readBasket();
      var items = itemCount(basket, known);
      cards.forEach(function (card) {
        showCount(card, basket[card.dataset.code], items);
      });
    }

    section.addEventListener("click", function (event) {
      var button = event.target.closest(".add-to-basket");
      var card = button && button.closest(".product[data-code]");
      if (!card || !section.contains(card)) {
        return;
      }
      var code = card.dataset.code;
      var basket = readBasket();
      basket[code] = Math.min((basket[code] || 0) + 1, MAX_QUANTITY);
      writeBasket(basket);
      refresh();
      changed();
    });

    refresh();
    return refresh;
  }

  // The delivery charge as the page states it, in pence.
  function readPostage(section) {
    var line = section.querySelector(".basket-delivery");
    var pence = line ? Number(line.dataset.pence) : 0;
    return Number.isInteger(pence) && pence > 0 ? pence : 0;
  }

  function setHiddenField(form, name, value) {
    var input = form.querySelector("input[type=hidden][name='" + name + "']");
    if (!input) {
      input = document.createElement("input");
      input.type = "hidden";
      input.name = name;
      form.insertBefore(input, form.querySelector("button"));
    }
    input.value = value;
  }

  // PayPal's cart lines, numbered from 1, made from the page's products.
  function fillPayPal(form, lines) {
    Array.prototype.forEach.call(form.querySelectorAll("input[data-line]"), function (input) {
      input.parentNode.removeChild(input);
    });
    var button = form.querySelector("button");
    lines.forEach(function (line, index) {
      var n = index + 1;
      [
        ["item_name_" + n, line.name],
        ["item_number_" + n, line.code],
        ["amount_" + n, decimalPounds(line.price)],
        ["quantity_" + n, String(line.quantity)]
      ].forEach(function (field) {
        var input = document.createElement("input");
        input.type = "hidden";
        input.name = field[0];
        input.value = field[1];
        input.dataset.line = String(n);
        form.insertBefore(input, button);
      });
    });
    // Back to where the customer is, whatever address the site was made
    // for: the basket to empty lives in this address's storage.
    if (/^https?:$/.test(window.location.protocol)) {
      var here = window.location.origin + window.location.pathname;
      setHiddenField(form, "return", here + "?paid=1");
      setHiddenField(form, "cancel_return", here);
    }
  }

  // changed: what else on the page shows the basket (the navigation's count).
  function setUpBasket(section, changed) {
    var products = readProducts(section);
    var company = section.dataset.company || "";
    var recipient = section.dataset.recipient || "";
    var postage = readPostage(section);
    var thanks = section.querySelector(".basket-thanks");
    var delivery = section.querySelector(".basket-delivery");
    var details = section.querySelector(".customer-details");
    var payPal = section.querySelector("form.paypal");
    var empty = section.querySelector(".basket-empty");
    var table = section.querySelector(".basket-lines");
    var rows = table && table.tBodies[0];
    var total = section.querySelector(".basket-total");
    var actions = section.querySelector(".basket-actions");
    var send = section.querySelector(".send-order");
    var copy = section.querySelector(".copy-order");
    var print = section.querySelector(".print-order");
    var order = section.querySelector(".order-text");
    if (!empty || !rows || !total || !actions || !order || !details) {
      return function () {};
    }
    var customerFields = CUSTOMER_FIELDS.map(function (field) {
      return details.querySelector(field.selector);
    });
    if (customerFields.indexOf(null) !== -1) {
      return function () {};
    }

    // The column headings label the cells where a phone shows a line as a card.
    var labels = Array.prototype.map.call(table.querySelectorAll("thead th"), function (th) {
      return th.textContent.trim();
    });

    var status = document.createElement("p");
    status.className = "order-status";
    status.setAttribute("role", "status");
    status.setAttribute("aria-live", "polite");
    actions.appendChild(status);
    var refusal = "Please fill in your name, delivery address and e-mail address first.";

    function typedCustomer() {
      var customer = {};
      CUSTOMER_FIELDS.forEach(function (field, index) {
        customer[field.key] = customerFields[index].value;
      });
      return cleanCustomer(customer);
    }

    // A required field of nothing but spaces is not filled in either.
    function checkBlanks() {
      customerFields.forEach(function (input) {
        var blank = input.required && input.value !== "" && input.value.trim() === "";
        input.setCustomValidity(blank ? "Please fill in this field." : "");
      });
    }

    function detailsComplete() {
      checkBlanks();
      return details.checkValidity();
    }

    // Says what is missing and takes the customer to it.
    function refuseWithoutDetails() {
      say(refusal);
      details.reportValidity();
      var first = details.querySelector(":invalid");
      if (first && document.activeElement !== first) {
        first.focus();
      }
    }

    function currentLines() {
      var basket = readBasket();
      return products
        .filter(function (p) {
          return basket[p.code];
        })
        .map(function (p) {
          return { code: p.code, name: p.name, price: p.price, quantity: basket[p.code] };
        });
    }

    // Codes no longer in the catalogue go at the next change.
    function storeQuantity(code, quantity) {
      var stored = readBasket();
      var basket = Object.create(null);
      products.forEach(function (p) {
        if (stored[p.code]) {
          basket[p.code] = stored[p.code];
        }
      });
      if (quantity) {
        basket[code] = quantity;
      } else {
        delete basket[code];
      }
      writeBasket(basket);
    }

    function cell(className, column, content) {
      var td = document.createElement("td");
      td.className = className;
      if (column !== null && labels[column]) {
        td.dataset.label = labels[column];
      }
      if (typeof content === "string") {
        td.textContent = content;
      } else {
        td.appendChild(content);
      }
      return td;
    }

    function makeRow(line) {
      var row = document.createElement("tr");
      row.className = "basket-line";
      row.dataset.code = line.code;

      var quantity = document.createElement("input");
      quantity.type = "number";
      quantity.className = "quantity";
      quantity.min = "1";
      quantity.max = String(MAX_QUANTITY);
      quantity.setAttribute("inputmode", "numeric");
      quantity.setAttribute("aria-label", "Quantity of " + line.name);
      quantity.value = String(line.quantity);

      var remove = document.createElement("button");
      remove.type = "button";
      remove.className = "remove";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", "Remove " + line.name);

      row.appendChild(cell("line-code", 0, line.code));
      row.appendChild(cell("line-name", null, line.name));
      row.appendChild(cell("line-quantity", 2, quantity));
      row.appendChild(cell("unit-price", 3, formatPence(line.price)));
      row.appendChild(cell("line-total", 4, formatPence(lineTotal(line))));
      row.appendChild(cell("line-remove", null, remove));
      return row;
    }

    function showSummary(lines) {
      var isEmpty = lines.length === 0;
      var customer = typedCustomer();
      empty.hidden = !isEmpty;
      table.hidden = isEmpty;
      total.hidden = isEmpty;
      details.hidden = isEmpty;
      actions.hidden = isEmpty;
      if (delivery) {
        delivery.hidden = isEmpty;
      }
      if (isEmpty) {
        order.hidden = true;
        status.textContent = "";
      } else if (thanks) {
        thanks.hidden = true;
      }
      total.textContent = "Total: " + formatPence(basketTotal(lines) + postage);
      order.textContent = orderText(company, lines, postage, customer, "\n");
      if (send) {
        if (isPlainAddress(recipient)) {
          send.href = mailtoHref(
            recipient, company, orderText(company, lines, postage, customer, "\r\n")
          );
          send.hidden = false;
        } else {
          send.removeAttribute("href");
          send.hidden = true;
        }
      }
    }

    function rebuild() {
      var lines = currentLines();
      while (rows.firstChild) {
        rows.removeChild(rows.firstChild);
      }
      lines.forEach(function (line) {
        rows.appendChild(makeRow(line));
      });
      showSummary(lines);
    }

    function onQuantity(event) {
      var input = event.target;
      var row = input.closest && input.closest("tr.basket-line");
      if (!input.classList.contains("quantity") || !row) {
        return;
      }
      var code = row.dataset.code;
      var quantity = parseQuantity(input.value);
      if (quantity === null) {
        // Half-typed text is left alone while typing, and put right once done.
        if (event.type === "change") {
          var stored = readBasket()[code];
          if (stored) {
            input.value = String(stored);
          } else {
            rebuild();
          }
        }
        return;
      }
      // Above the most there is nothing left to type towards, so say so at once.
      if (event.type === "change" || quantity < Number(input.value)) {
        input.value = String(quantity);
      }
      storeQuantity(code, quantity);
      changed();
      var lines = currentLines();
      lines.forEach(function (line) {
        if (line.code === code) {
          row.querySelector(".line-total").textContent = formatPence(lineTotal(line));
        }
      });
      showSummary(lines);
    }

    function onRemove(event) {
      var button = event.target.closest(".remove");
      var row = button && button.closest("tr.basket-line");
      if (!row || !rows.contains(row)) {
        return;
      }
      // Keep the keyboard where it was rather than dropping it at the page top.
      var neighbour = row.nextElementSibling || row.previousElementSibling;
      storeQuantity(row.dataset.code, 0);
      changed();
      rows.removeChild(row);
      showSummary(currentLines());
      if (neighbour) {
        neighbour.querySelector(".remove").focus();
      } else {
        empty.setAttribute("tabindex", "-1");
        empty.focus();
      }
    }

    function say(text) {
      status.textContent = text;
    }

    function copyBySelection() {
      order.hidden = false;
      var range = document.createRange();
      range.selectNodeContents(order);
      var selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      var copied = false;
      try {
        copied = document.execCommand("copy");
      } catch (e) {
        copied = false;
      }
      say(copied ? "Order copied" : "The order is selected: copy it with your browser.");
    }

    rows.addEventListener("input", onQuantity);
    rows.addEventListener("change", onQuantity);
    rows.addEventListener("click", onRemove);

    function onDetails() {
      checkBlanks();
      writeCustomer(typedCustomer());
      if (status.textContent === refusal && details.checkValidity()) {
        say("");
      }
      showSummary(currentLines());
    }

    customerFields.forEach(function (input, index) {
      input.value = readCustomer()[CUSTOMER_FIELDS[index].key];
    });
    details.addEventListener("input", onDetails);
    // Enter in a field sends nothing anywhere: the buttons below send the order.
    details.addEventListener("submit", function (event) {
      event.preventDefault();
    });

    if (send) {
      send.addEventListener("click", function (event) {
        if (!detailsComplete()) {
          event.preventDefault();
          refuseWithoutDetails();
        }
      });
    }

    if (payPal) {
      payPal.addEventListener("submit", function (event) {
        var lines = currentLines();
        if (!lines.length || !detailsComplete()) {
          event.preventDefault();
          if (lines.length) {
            refuseWithoutDetails();
          }
          return;
        }
        fillPayPal(payPal, lines);
        say("Taking you to PayPal\u2026");
      });
    }

    if (copy) {
      copy.addEventListener("click", function () {
        var text = orderText(company, currentLines(), postage, typedCustomer(), "\n");
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).then(function () {
            say("Order copied");
          }, copyBySelection);
        } else {
          copyBySelection();
        }
      });
    }

    if (print) {
      print.addEventListener("click", function () {
        order.hidden = false;
        window.print();
      });
    }

    // PayPal sends the customer back here with "paid": the order is done.
    var params = new URLSearchParams(window.location.search);
    var paid = params.has("paid");
    if (paid) {
      writeBasket(Object.create(null));
      changed();
      // A reload or a bookmark of the page is not another payment.
      params.delete("paid");
      var query = params.toString();
      window.history.replaceState(
        null,
        "",
        window.location.pathname + (query ? "?" + query : "") + window.location.hash
      );
    }
    rebuild();
    if (paid && thanks) {
      thanks.hidden = false;
      thanks.focus();
    }
    return rebuild;
  }

  // The navigation bar's basket entry says how many items the basket holds.
  function showNavigationCount(known) {
    var count = itemCount(readBasket(), known);
    Array.prototype.forEach.call(document.querySelectorAll(".site-nav .basket-count"), function (span) {
      span.textContent = count ? itemsText(count) : "";
      span.hidden = !count;
    });
  }

  function start() {
    var refreshers = [];
    var catalogue = document.querySelector("section.catalogue");
    var basket = document.querySelector("section.basket");
    // What the page knows of the catalogue; other pages count every code.
    var known = null;
    if (basket) {
      known = Object.create(null);
      readProducts(basket).forEach(function (p) {
        known[p.code] = true;
      });
    } else if (catalogue) {
      known = cataloguedCodes(catalogue);
    }
    function showCounts() {
      showNavigationCount(known);
    }
    refreshers.push(showCounts);
    if (catalogue) {
      refreshers.push(setUpCatalogue(catalogue, showCounts));
    }
    if (basket) {
      refreshers.push(setUpBasket(basket, showCounts));
    }
    showCounts();
    function refreshAll() {
      refreshers.forEach(function (refresh) {
        refresh();
      });
    }
    // Another tab changed the basket (a null key means storage was cleared).
    window.addEventListener("storage", function (event) {
      if (event.key === null || event.key === storageKey()) {
        refreshAll();
      }
    });
    // Back and forward can show a page kept from before the basket changed.
    window.addEventListener("pageshow", function (event) {
      if (event.persisted) {
        refreshAll();
      }
    });
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
