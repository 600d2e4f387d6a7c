// Whether an element has come near the visible part of its scrolling container: the end of a long
// list's drawn rows asks for more once it has been seen.
import { useEffect, useState } from 'react';

// Half a screen ahead: scrolling seldom reaches rows not yet drawn, and a screenful just drawn
// reaches past it, so opening a list does not draw a second screenful at once.
const MARGIN = '400px 0px';
const observers = new WeakMap();
const callbacks = new WeakMap();

const containers = new WeakMap();

// Elements that share a parent share its container, so it is looked up once.
function scrollingAncestor(element) {
  const parent = element.parentElement;
  if (!parent) return null;
  if (!containers.has(parent)) {
    let found = null;
    for (let node = parent; node && !found; node = node.parentElement) {
      const { overflowY } = getComputedStyle(node);
      if (overflowY === 'auto' || overflowY === 'scroll') found = node;
    }
    containers.set(parent, found);
  }
  return containers.get(parent);
}

// One observer per scrolling container, shared by every row in it.
function observerFor(root) {
  const key = root ?? document;
  if (!observers.has(key)) {
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          observer.unobserve(entry.target);
          callbacks.get(entry.target)?.();
          callbacks.delete(entry.target);
        }
      },
      { root, rootMargin: MARGIN },
    );
    observers.set(key, observer);
  }
  return observers.get(key);
}

export function useSeen(ref) {
  const [seen, setSeen] = useState(typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    const element = ref.current;
    if (seen || !element) return undefined;
    const observer = observerFor(scrollingAncestor(element));
    callbacks.set(element, () => setSeen(true));
    observer.observe(element);
    return () => {
      observer.unobserve(element);
      callbacks.delete(element);
    };
  }, [seen, ref]);
  return seen;
}
